// What the desktop says about the machine the game runs on: the device model (the DMI product
// name, as a phone names its model) and the processor, read once at start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// A device model as the quality table compares it: outer blanks trimmed, control characters
// dropped, at most kMaxDeviceModelBytes bytes (cut at a character boundary). `changed` says
// whether anything but blanks was dropped, so the caller can say so once.
inline constexpr std::size_t kMaxDeviceModelBytes = 128;
std::string cleanDeviceModel(std::string_view raw, bool& changed);

// The DMI product name (/sys/class/dmi/id/product_name under `sysRoot`), cleaned; empty when the
// system names none. One log line when the name had to be cleaned.
std::string systemDeviceModel(const std::filesystem::path& sysRoot = "/sys");

// The processor's model name from /proc/cpuinfo; empty when it cannot be read.
std::string processorModel();

}  // namespace eng
