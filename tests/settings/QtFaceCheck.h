#pragma once
// The check every settings class's Qt face passes, driven by a table of its properties: a
// property reads through the meta-object, announces itself with its notify signal, a write of
// the value it holds emits nothing, and a write of another value is stored and emitted once.

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QVariant>

struct QtFaceRow {
    const char* property;
    const char* notify; // the notify signal's name
    QVariant other;     // a value the new object does not hold; invalid for a read-only property
};

inline void expectQtFace(QObject& object, std::initializer_list<QtFaceRow> rows)
{
    const QMetaObject* meta = object.metaObject();
    for (const QtFaceRow& row : rows) {
        SCOPED_TRACE(row.property);
        const int index = meta->indexOfProperty(row.property);
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta->property(index);
        ASSERT_TRUE(property.hasNotifySignal());
        EXPECT_EQ(property.notifySignal().name(), QByteArray(row.notify));
        EXPECT_TRUE(property.read(&object).isValid());
        EXPECT_EQ(property.isWritable(), row.other.isValid());
        if (!row.other.isValid())
            continue;

        QSignalSpy spy(&object, QByteArray("2") + property.notifySignal().methodSignature());
        ASSERT_TRUE(spy.isValid());
        const QVariant before = property.read(&object);
        ASSERT_NE(before, row.other);
        EXPECT_TRUE(property.write(&object, before));
        EXPECT_EQ(spy.count(), 0) << "a write of the same value must not emit";
        EXPECT_TRUE(property.write(&object, row.other));
        EXPECT_EQ(property.read(&object), row.other);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(property.write(&object, row.other));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(property.write(&object, before));
        EXPECT_EQ(spy.count(), 2);
    }
}
