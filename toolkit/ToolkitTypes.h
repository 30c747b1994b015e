#pragma once

namespace engine {
class TypeRegistry;
}

namespace toolkit {

// Registers every toolkit component and data-asset type, so that templates
// and scenes can name them and copies can be made of them.
void RegisterToolkitTypes(engine::TypeRegistry& registry);

}  // namespace toolkit
