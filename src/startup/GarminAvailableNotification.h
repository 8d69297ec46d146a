#pragma once
// Tells the interface whether a GPS receiver is open. The GPS thread calls it, so the news is
// queued to the interface's thread, where the interface root announces its `garmin` property.

class UIManager;

class GarminAvailableNotification {
public:
    explicit GarminAvailableNotification(UIManager* ui) : m_ui(ui) {}
    void operator()(bool open) const;

private:
    UIManager* m_ui;
};
