#pragma once
// A named reference to a script of type T: a MonoString that binds by name to the object's T.
//
//   ScriptString<OffersMenuUI> offers{someMonoString};
//   if (OffersMenuUI* menu = offers.Value()) ...

#include "game/binding/MonoString.h"

namespace game {

template <class T> class ScriptString : public MonoString {
public:
    ScriptString() = default;
    explicit ScriptString(const MonoString& mono) : MonoString(mono) {}

    T* Value() const { return MonoString::Value<T>(); }

protected:
    CollectorScript::ComponentPicker Picker() const override { return &CollectorScript::Pick<T>; }
};

} // namespace game
