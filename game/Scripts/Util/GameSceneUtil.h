#pragma once
// Finding scene objects by the component they carry.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

class GameSceneUtil {
public:
    // The T of the first object, active or inactive, of the loaded scenes (kept objects included)
    // that carries one; null when none does or no engine is running. Objects and components being
    // destroyed are skipped.
    template <class T> static T* FindObject() {
        if (!engine::Engine::HasCurrent())
            return nullptr;
        return engine::FindFirstObjectOfType<T>(true);
    }

    // The class name of T without its namespace: game::FrameManager -> "FrameManager".
    template <class T> static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? std::string(demangled.get()) : typeid(T).name();
        if (const std::size_t colons = name.rfind("::"); colons != std::string::npos)
            name.erase(0, colons + 2);
        return name;
    }
};

} // namespace game
