/*
 * Maps one drive-choice interface onto the primary and the secondary half of the same settings
 * object. The controllers keep no copy of the list or the choice, so each answer is read from the
 * settings at the time of the call, and the settings must outlive the controller.
 */
#include "settings/PriorityController.h"

#include "settings/DriveAssignmentSettings.h"

const std::vector<DrivePosition>& PrimaryDriveController::drives() const
{
    return m_settings->supportedPrimaryDrives();
}

DrivePosition PrimaryDriveController::currentDrive() const
{
    return m_settings->activePrimaryDrive();
}

void PrimaryDriveController::selectDrive(DrivePosition position)
{
    m_settings->setOverridePrimaryPath(false);
    m_settings->setActivePrimaryDrive(position);
}

const std::vector<DrivePosition>& SecondaryDriveController::drives() const
{
    return m_settings->supportedSecondaryDrives();
}

DrivePosition SecondaryDriveController::currentDrive() const
{
    return m_settings->activeSecondaryDrive();
}

void SecondaryDriveController::selectDrive(DrivePosition position)
{
    m_settings->setOverrideSecondaryPath(false);
    m_settings->setActiveSecondaryDrive(position);
}
