#pragma once
// The root object of the interface, QML's "ui": the view stack whose top controller decides
// the page shown, the channels in the order they were registered, the current channel, the
// page controllers, the tab rows of the pages, the one popup notifier and the global operator
// log. The start-up code builds one before the QML view, registers the channels, calls start()
// before the event loop and stop() after it. GUI thread only.

#include "qtui/ui/PopupNotifier.h"
#include "qtui/ui/UIStack.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class ChannelController;
class ChannelUIManager;
class GlobalLogger;
class GlobalSettings;
class TabManager;

class UIManager : public UIStack {
    Q_OBJECT
    // 64-bit in QML's eyes: QML turns qulonglong into a number, but not the unsigned long that
    // size_t is on this platform.
    Q_PROPERTY(qulonglong count READ count NOTIFY countChanged)
    Q_PROPERTY(qulonglong inputCount READ inputCount NOTIFY countChanged)
    Q_PROPERTY(ChannelUIManager* currentChannel READ currentChannel NOTIFY currentChannelChanged)
    Q_PROPERTY(TabManager* clipManagerTabs READ clipManagerTabs CONSTANT)
    Q_PROPERTY(TabManager* assetTabs READ assetTabs CONSTANT)
    Q_PROPERTY(TabManager* overlaySetupTabs READ overlaySetupTabs CONSTANT)
    Q_PROPERTY(GlobalSettings* globalSettings READ globalSettings CONSTANT)
    Q_PROPERTY(PopupNotifier* popupNotifier READ popupNotifier CONSTANT)

public:
    explicit UIManager(QObject* parent = nullptr);
    ~UIManager() override;

    size_t count() const { return m_channels.size(); }
    size_t inputCount() const { return m_inputCount; }
    ChannelUIManager* currentChannel() const;
    TabManager* clipManagerTabs() const { return m_clipManagerTabs; }
    TabManager* assetTabs() const { return m_assetTabs; }
    TabManager* overlaySetupTabs() const { return m_overlaySetupTabs; }
    GlobalSettings* globalSettings() const { return m_globalSettings; }
    PopupNotifier* popupNotifier() const { return m_popupNotifier; }

    // Registers a channel (a Qt child made by the start-up code); null is ignored. The channel
    // gets the popup notifier, and its log receives what is posted to the global log.
    void addChannel(ChannelUIManager* channel);

public slots:
    // Nothing happens while the top page refuses channel switching, for the current index,
    // or for an index that is not a position of the channel list.
    void setCurrentChannelByIndex(size_t index);
    // Starts every channel, then shows the channels page with channel 0 current, or the
    // no-card page when there is no channel.
    void start();
    void stop();
    void quit();
    void restart();
    // An entry of every channel's log.
    void systemError(const QString& message);
    void systemWarning(const QString& message);

    // Null for an index that is not a position of the channel list.
    ChannelUIManager* channel(size_t index) const;

    // Close the top page: with save() or cancel() emitted first, so the page can keep or drop
    // its edits.
    void switchBack();
    void switchBackWithoutSaving();

    ChannelController* channelView() const { return m_channelView; }
    Controller* noCardView() const { return m_noCardView; }
    Controller* messageLogView() const { return m_messageLogView; }
    TabManager* projectManagerTabs() const { return m_projectManagerTabs; }

signals:
    void save();
    void cancel();
    void countChanged();
    void currentChannelAboutToBeChanged();
    void currentChannelChanged();

private slots:
    void channelActivated(int index);
    void channelExpanded(int index);

private:
    void createTabs();

    int64_t m_currentIndex = -1;
    std::vector<ChannelUIManager*> m_channels;
    TabManager* m_clipManagerTabs;
    TabManager* m_assetTabs;
    GlobalSettings* m_globalSettings;
    TabManager* m_overlaySetupTabs;
    ChannelController* m_channelView;
    Controller* m_noCardView;
    Controller* m_messageLogView;
    TabManager* m_projectManagerTabs;
    size_t m_inputCount = 0;
    PopupNotifier* m_popupNotifier;
    GlobalLogger* m_globalLogger;
};
