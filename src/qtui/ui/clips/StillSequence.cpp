/*
 * Picks the numbered images of one sequence out of a folder's takes. The takes are sorted by name
 * and matched in a single pass, in which the first match narrows the pattern for those after it.
 */
#include "qtui/ui/clips/StillSequence.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace {

QRegularExpression imagePattern(const QString& escapedBase, const QString& digits, const QString& extension)
{
    // The three-argument arg fills all places in one pass, so a "%2" within the folder's name is
    // not replaced in turn.
    return QRegularExpression(QRegularExpression::anchoredPattern(
                                  QStringLiteral("%1(\\d%2)\\.(%3)").arg(escapedBase, digits, extension)),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

StillSequence findStillSequence(const std::string& baseName, std::vector<TYDbTakeInfo> takes)
{
    std::stable_sort(takes.begin(), takes.end(),
                     [](const TYDbTakeInfo& a, const TYDbTakeInfo& b) { return a.name < b.name; });
    const QString base = QRegularExpression::escape(QString::fromStdString(baseName));
    QRegularExpression pattern = imagePattern(base, QStringLiteral("+"), QStringLiteral("jp(?:e?)g|png"));
    StillSequence sequence;
    long long first = 0;
    long long last = 0;
    for (const TYDbTakeInfo& take : takes) {
        const QRegularExpressionMatch match = pattern.match(QString::fromStdString(take.name));
        if (!match.hasMatch())
            continue;
        const QString number = match.captured(1);
        if (sequence.takes.empty()) {
            // After shot0001.jpg the pattern asks for four digits and jpg: shot0002.JPG joins,
            // shot00100.jpg and shot0002.png do not.
            pattern = imagePattern(base, QStringLiteral("{%1}").arg(number.size()),
                                   QRegularExpression::escape(match.captured(2)));
            first = number.toLongLong();
        }
        last = number.toLongLong();
        sequence.takes.push_back(take);
    }
    // Numbers 1, 2 and 4 span four places but are three takes, so they are not continuous.
    sequence.continuous = !sequence.takes.empty() && last >= first &&
                          static_cast<unsigned long long>(last - first) + 1 == sequence.takes.size();
    return sequence;
}
