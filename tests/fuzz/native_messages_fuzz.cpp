// Native messages on any text: the first line names the handler, the rest is the
// message. A malformed message is a warning; nothing throws or crashes.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "framework/events/NativeMessages.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    vantor::framework::NativeMessages::SetPackageIdentifier("com.vantor.leapline");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t nl = in.find('\n');
    std::string_view handler = nl == std::string_view::npos ? in : in.substr(0, nl);
    std::string_view message = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    vantor::framework::NativeMessages::Dispatch(handler, message);
    // Every handler sees the same message too, so the corpus need not find the names.
    for (const char* h : {"OnNotifications", "OnPrivacy", "OnPromotion", "OnPurchase", "OnRestore", "OnShare"})
        vantor::framework::NativeMessages::Dispatch(h, in);
    return 0;
}
