/*
 * Discards the listener it is given, so nothing is kept.
 */
#include "toolkit/ads/AdImpressionsIntegration.h"

namespace toolkit {

void AdImpressionsIntegration::ListenForImpressions(std::function<void(const std::string&)>) {}

}  // namespace toolkit
