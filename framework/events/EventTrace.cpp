/*
 * Builds each trace record in one reused string and writes it out as a single line. Write in the
 * header calls Begin, then Raw or Quoted for the arguments, then End, and the text is valid JSON
 * only in that order. Details providers are static, so they can be set before a trace is opened.
 */
#include "framework/events/EventTrace.hpp"

#include <stdexcept>

#include "engine/core/Time.hpp"

namespace vantor::framework {

EventTrace::EventTrace(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error("--trace: cannot write '" + path + "'");
    line_.reserve(256);
    active_ = this;
}

EventTrace::~EventTrace() {
    // A newer trace may have replaced this one as the active trace; it must then stay registered.
    if (active_ == this) active_ = nullptr;
    if (file_) std::fclose(file_);
}

void EventTrace::SetDetails(const std::string& event, std::function<std::string()> details) {
    for (auto& [name, f] : details_)
        if (name == event) {
            f = std::move(details);
            return;
        }
    details_.emplace_back(event, std::move(details));
}

void EventTrace::Begin(const std::string& name) {
    pendingDetails_ = nullptr;
    // An entry holding an empty function counts as no provider, so the line gets no details.
    for (const auto& [event, f] : details_)
        if (event == name && f) pendingDetails_ = &f;
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(engine::Time::frameCount());
    line_ += ",\"event\":\"";
    line_ += name;
    line_ += "\",\"args\":[";
}

void EventTrace::End() {
    line_ += ']';
    if (pendingDetails_) {
        line_ += ",\"details\":";
        line_ += (*pendingDetails_)();
    }
    line_ += "}\n";
    std::fwrite(line_.data(), 1, line_.size(), file_);
}

void EventTrace::Raw(std::string_view text, bool& first) {
    if (!first) line_ += ',';
    first = false;
    line_ += text;
}

void EventTrace::Quoted(std::string_view text, bool& first) {
    if (!first) line_ += ',';
    first = false;
    line_ += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') line_ += '\\';
        // JSON strings cannot hold raw control characters, so each becomes a space. The cast keeps
        // UTF-8 bytes above 0x7F from counting as negative where char is signed.
        if (static_cast<unsigned char>(c) < 0x20) {
            line_ += ' ';
            continue;
        }
        line_ += c;
    }
    line_ += '"';
}

}  // namespace vantor::framework
