// The container map: lower-case interface path -> the device's base container
// identifier, so that the interfaces of one physical device can be told apart from
// those of another. Guarded by its own mutex (taken after the device-list lock).
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace px::devices {

// Store the container under the full path and under the path cut before its
// interface-class brace (the "{" after its last '#'), a key that every collection of
// the interface shares and that never spans two devices (Bluetooth paths included).
void StoreContainerFromEnumeration(const std::u16string& path, const std::u16string& container);
void StoreContainerFromArrival(const std::u16string& path, const std::u16string& container);

// The mutex and the lookup for callers that compare several paths under one hold.
std::mutex& ContainerLock();
// The container of a lower-case path (full path, then the path cut before its
// interface-class brace); empty when unknown. Call with ContainerLock() held; the view lives until
// the map changes.
std::u16string_view ContainerOfLocked(std::u16string_view path);

// True for the system's "no container" identifier and for an empty text.
bool IsNoContainer(std::u16string_view container);

void ClearContainers();

}  // namespace px::devices
