#pragma once
// Which of the two drive choices of a drive assignment a drive list model works on: the
// candidate list, the chosen drive and how a click chooses one. Choosing a drive from the list
// always drops a typed-in override path of that choice first.

#include "utils/DrivePosition.h"

#include <vector>

class DriveAssignmentSettings;

class PriorityController {
public:
    explicit PriorityController(DriveAssignmentSettings* settings) : m_settings(settings) {}
    virtual ~PriorityController() = default;

    virtual const std::vector<DrivePosition>& drives() const = 0;
    virtual DrivePosition currentDrive() const = 0;
    virtual void selectDrive(DrivePosition position) = 0;

protected:
    DriveAssignmentSettings* m_settings; // not owned
};

class PrimaryDriveController : public PriorityController {
public:
    using PriorityController::PriorityController;
    const std::vector<DrivePosition>& drives() const override;
    DrivePosition currentDrive() const override;
    void selectDrive(DrivePosition position) override;
};

class SecondaryDriveController : public PriorityController {
public:
    using PriorityController::PriorityController;
    const std::vector<DrivePosition>& drives() const override;
    DrivePosition currentDrive() const override;
    void selectDrive(DrivePosition position) override;
};
