#pragma once
// The container kinds of the attribute mechanism. They differ in what a read does when the
// JSON holds more, fewer or bad elements:
//
// - object array, std::vector<T*> of objects the owner made: item i is read into element i
//   while both exist; nothing is created or removed; a failure keeps the elements before it.
// - record list, std::vector<T> of records or plain values, and QStringList: rebuilt aside
//   and swapped in only when every item read; a failure changes nothing.
// - fixed-length array, std::array<T, N>: exactly N items, read in place up to a failure.
// - pair, std::pair<A, B>: a two-item array, stored only when both items read.

#include "settings/JsonAttributes.h"

#include <QJsonArray>

#include <array>
#include <utility>
#include <vector>

// A JSON array of the items' forms, or false (and `out` untouched) at the first failure.
template <class Range>
bool writeJsonArray(QJsonValue& out, const Range& items, QStringList& errors)
{
    QJsonArray array;
    for (const auto& item : items) {
        QJsonValue element;
        if (!toJsonValue(element, item, errors))
            return false;
        array.append(element);
    }
    out = array;
    return true;
}

// "Array expected instead of <value>" unless the value is an array.
bool expectJsonArray(const QJsonValue& value, QStringList& errors);

// Reads every item into a fresh list and swaps it in only when all of them read.
template <class List>
bool readRecordList(const QJsonValue& in, List& list, QStringList& errors)
{
    if (!expectJsonArray(in, errors))
        return false;
    List fresh;
    for (const QJsonValue item : in.toArray()) {
        typename List::value_type element{};
        if (!fromJsonValue(item, element, errors))
            return false;
        fresh.push_back(std::move(element));
    }
    std::swap(list, fresh);
    return true;
}

template <class T>
    requires SettingsObject<T> || JsonListModel<T>
bool toJsonValue(QJsonValue& out, const std::vector<T*>& objects, QStringList& errors)
{
    return writeJsonArray(out, objects, errors);
}

template <class T>
    requires SettingsObject<T> || JsonListModel<T>
bool fromJsonValue(const QJsonValue& in, const std::vector<T*>& objects, QStringList& errors)
{
    if (!in.isArray()) {
        errors << QStringLiteral("Array expected");
        return false;
    }
    const QJsonArray array = in.toArray();
    for (size_t i = 0; i < objects.size() && i < size_t(array.size()); ++i) {
        if (!fromJsonValue(array[int(i)], objects[i], errors))
            return false;
    }
    return true;
}

template <class T>
    requires(!std::is_pointer_v<T>)
bool toJsonValue(QJsonValue& out, const std::vector<T>& list, QStringList& errors)
{
    return writeJsonArray(out, list, errors);
}

template <class T>
    requires(!std::is_pointer_v<T>)
bool fromJsonValue(const QJsonValue& in, std::vector<T>& list, QStringList& errors)
{
    return readRecordList(in, list, errors);
}

bool toJsonValue(QJsonValue& out, const QStringList& list, QStringList& errors);
bool fromJsonValue(const QJsonValue& in, QStringList& list, QStringList& errors);

template <class T, size_t N>
bool toJsonValue(QJsonValue& out, const std::array<T, N>& values, QStringList& errors)
{
    return writeJsonArray(out, values, errors);
}

// "Array expected" or "Invalid array size %1 - expected %2" unless `value` is an array of n.
bool expectJsonArrayOfSize(const QJsonValue& value, size_t n, QStringList& errors);

template <class T, size_t N>
bool fromJsonValue(const QJsonValue& in, std::array<T, N>& values, QStringList& errors)
{
    if (!expectJsonArrayOfSize(in, N, errors))
        return false;
    const QJsonArray array = in.toArray();
    for (size_t i = 0; i < N; ++i) {
        if (!fromJsonValue(array[int(i)], values[i], errors))
            return false;
    }
    return true;
}

template <class A, class B>
bool toJsonValue(QJsonValue& out, const std::pair<A, B>& pair, QStringList& errors)
{
    QJsonValue first;
    QJsonValue second;
    if (!toJsonValue(first, pair.first, errors) || !toJsonValue(second, pair.second, errors))
        return false;
    out = QJsonArray{first, second};
    return true;
}

// "Array expected instead of ..." or "Expected array of size 2, actual size is n".
bool expectJsonPair(const QJsonValue& value, QStringList& errors);

template <class A, class B>
bool fromJsonValue(const QJsonValue& in, std::pair<A, B>& pair, QStringList& errors)
{
    if (!expectJsonPair(in, errors))
        return false;
    const QJsonArray array = in.toArray();
    A first{};
    B second{};
    if (!fromJsonValue(array[0], first, errors) || !fromJsonValue(array[1], second, errors))
        return false;
    pair = {first, second};
    return true;
}
