#pragma once

#include <functional>
#include <string>

namespace toolkit {

// Ad revenue reporting of an impression-level partner. Not part of this
// build: listening does nothing and the callback is never called.
class AdImpressionsIntegration {
public:
    static void ListenForImpressions(std::function<void(const std::string&)> onImpression);
};

}  // namespace toolkit
