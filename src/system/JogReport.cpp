/*
 * Sorts a report by the bytes left after one leading 0x00: {0x00} is Empty, {0x00, 0x05} is Event
 * 5.
 */
#include "system/JogReport.h"

JogReport parseJogReport(std::span<const uint8_t> report)
{
    if (!report.empty() && report.front() == 0x00)
        report = report.subspan(1);
    if (report.empty())
        return {};
    if (report.size() > 1)
        return {JogReport::Kind::Malformed};
    return {JogReport::Kind::Event, report.front()};
}
