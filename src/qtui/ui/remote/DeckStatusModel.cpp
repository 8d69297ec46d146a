/*
 * Presents the deck's state as a fixed list of lamps, each a label paired with a function that
 * works out its state. The constructor fills the list once and its order is the row order. data()
 * calls the function on each read, so a change shows only after updateModel has made the views ask
 * again.
 */
#include "qtui/ui/remote/DeckStatusModel.h"

#include "qtui/ui/remote/RemoteController.h"
#include "qtui/ui/remote/RemoteControllerStatusBits.h"

DeckStatusModel::DeckStatusModel(RemoteController* controller)
    : QAbstractListModel(controller)
{
    // Builds a lamp function for one status bit; it captures the controller, which is also this
    // model's parent, and the bit by value.
    const auto flag = [controller](deck_bit::Bit bit) {
        return [controller, bit] { return controller->deckFlag(bit.byte, bit.bit); };
    };
    // Rows given this function keep their place in the column but stay dark whatever the deck
    // reports.
    const auto never = [] { return false; };
    m_lamps = {
        {tr("Stop"), [controller] { return controller->stopped(); }},
        {tr("Play"), flag(deck_bit::Play)},
        {tr("Rev"), flag(deck_bit::Reverse)},
        {tr("Rec"), flag(deck_bit::Record)},
        {tr("Rew"), flag(deck_bit::Rewind)},
        {tr("FFwd"), flag(deck_bit::FastForward)},
        {tr("Jog"), flag(deck_bit::Jog)},
        {tr("Shuttle"), flag(deck_bit::Shuttle)},
        {tr("Var"), flag(deck_bit::Var)},
        {tr("Servo"), flag(deck_bit::ServoLock)},
        {tr("TSO"), flag(deck_bit::Tso)},
        {tr("Auto"), flag(deck_bit::AutoMode)},
        {tr("Local"), flag(deck_bit::Local)},
        {tr("Cassette"), [controller] { return controller->cassetteIn(); }},
        {tr("Rec Inh"), flag(deck_bit::RecInhibit)},
        {tr("Tape Top"), flag(deck_bit::TapeTop)},
        {tr("Tape End"), flag(deck_bit::TapeEnd)},
        {tr("Near End"), flag(deck_bit::NearTapeEnd)},
        {tr("Auto Edit"), flag(deck_bit::AutoEdit)},
        {tr("Cueing"), flag(deck_bit::Cue)},
        {tr("Cued up"), flag(deck_bit::CueComplete)},
        {tr("EE Auto"), never},
        {tr("EE"), flag(deck_bit::Ee)},
        {tr("Still"), flag(deck_bit::Still)},
        {tr("DF"), never},
        {tr("Sync"), flag(deck_bit::Sync)},
    };
}

int DeckStatusModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lamps.size()); }

QVariant DeckStatusModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_lamps.size())
        return {};
    const Lamp& lamp = m_lamps[size_t(index.row())];
    if (role == NameRole)
        return lamp.name;
    if (role == StatusOnRole)
        return lamp.lit();
    return {};
}

QHash<int, QByteArray> DeckStatusModel::roleNames() const
{
    static const QHash<int, QByteArray> roles{{NameRole, "name"}, {StatusOnRole, "statusOn"}};
    return roles;
}

void DeckStatusModel::updateModel()
{
    // The rows themselves do not change; the pair of layout signals makes attached views fetch
    // their data afresh.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}
