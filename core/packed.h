// Reading and writing a field of a packed record through a byte copy.
#pragma once

#include <cstring>
#include <type_traits>

// A field of a record kept in its packed stored layout may lie at an address misaligned for its
// type. A load or a store of that type there, or a reference bound to it, is undefined and faults
// on targets that do not allow misaligned access; a byte copy is neither. Reading or writing the
// field by name (record.field) is always safe: these are for a field handed on by its address.
template <class T>
T LoadPacked(const T* field) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const void*>(field), sizeof value);
    return value;
}

template <class T>
void StorePacked(T* field, std::type_identity_t<T> value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(static_cast<void*>(field), &value, sizeof value);
}
