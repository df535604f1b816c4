// The CUPS driver (being written).
#include "platform/print/print_impl.h"

namespace platform::print {
namespace {
std::vector<std::pair<std::string, std::string>> cups_devices() { return {}; }
bool cups_defaults(const std::string&, DEVMODE*) { return false; }
int cups_setup(HWND, const std::string&, DEVMODE*) { return -1; }
std::unique_ptr<Device> cups_open(const std::string&, const DEVMODE&) { return nullptr; }
}  // namespace
std::vector<CupsDest> cups_destinations() { return {}; }
void forget_destinations() {}
const Driver CUPS_DRIVER{"CUPS", 0x0301, sizeof(CUPSDRIVEREXTRA), cups_devices, cups_defaults, cups_setup, cups_open};
}  // namespace platform::print
