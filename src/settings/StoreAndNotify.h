#pragma once
// The setter rule of the settings classes: a differing value is stored and announced with the
// property's notify signal; an equal one changes nothing and emits nothing.

template <class Object, class T>
void storeAndNotify(Object* object, T& field, const T& value, void (Object::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(object->*changed)();
}
