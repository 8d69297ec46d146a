#pragma once
// A queue of per-channel commands run one after another, a whole number of seconds apart: the
// first at once, each next one on the tick of a repeating timer. A command answers true when the
// run may go on; a false answer drops the rest and emits error(). Every run ends with finished(),
// also one whose last command ran at once; the capture gang that makes a run deletes it then.
// GUI thread only.

#include "qtui/ui/channel/StaggerTimer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class StaggeredRun : public QObject {
    Q_OBJECT

public:
    using Command = std::function<bool()>;

    // `commands` in the order they are to run; never empty.
    StaggeredRun(std::vector<Command> commands, std::unique_ptr<StaggerTimer> timer, QObject* parent);
    ~StaggeredRun() override;

    // Runs the first command, then one more every `gapSeconds` seconds.
    void start(int gapSeconds);

signals:
    void finished();
    void error();

private:
    // Runs the next command; the queue is not empty.
    void step();
    // Once the queue is empty: the timer stops and finished() is emitted.
    void finishWhenDone();

    // Reversed: the next command is the last element.
    std::vector<Command> m_queue;
    std::unique_ptr<StaggerTimer> m_timer;
};
