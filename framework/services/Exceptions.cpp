/*
 * Builds the message of the exceptions that name the packages able to fill an empty slot. Each
 * concrete exception hands its own fixed list to NotSupportedDependency, which runs Compose before
 * its base class exists, so Compose has to stay static.
 */
#include "framework/services/Exceptions.hpp"

namespace vantor::framework {

namespace {
constexpr const char* lineSeparator = "\n";
}

std::string NotSupportedDependency::Compose(const std::vector<std::string>& dependencies) {
    std::string m = "This method is not supported.";
    m += lineSeparator;
    m += "Consider to add one of the following dependencies:";
    m += lineSeparator;
    m += lineSeparator;
    // The separator goes before every name but the first: "a" and "b" end the message as two lines
    // with no trailing newline.
    for (size_t i = 0; i < dependencies.size(); ++i) {
        if (i > 0) m += lineSeparator;
        m += dependencies[i];
    }
    return m;
}

NotSupportedDependency::NotSupportedDependency(const std::vector<std::string>& dependencies)
    : Exception(Compose(dependencies)) {}

// The packages that can serve a native slot: one per desktop and phone platform family.
const std::vector<std::string>& NotSupportedNativeDependency::Dependencies() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string> names{"native-desktop", "native-android"};
    return names;
}
NotSupportedNativeDependency::NotSupportedNativeDependency() : NotSupportedDependency(Dependencies()) {}

const std::vector<std::string>& NotSupportedPublisherDependency::Dependencies() {
    static const std::vector<std::string> names{"local-publisher", "corvala", "corvala-lite"};
    return names;
}
NotSupportedPublisherDependency::NotSupportedPublisherDependency() : NotSupportedDependency(Dependencies()) {}

}  // namespace vantor::framework
