#pragma once

#include <functional>

namespace toolkit {

// How a shown ad ended.
enum class AdResult { Finished = 0, Skipped = 1, Failed = 2 };

using AdCallback = std::function<void(AdResult)>;

}  // namespace toolkit
