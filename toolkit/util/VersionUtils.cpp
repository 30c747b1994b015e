/*
 * Loads the version resource into a fresh VersionData and, in the editor, writes one back as JSON.
 * Nothing is cached here, so every query loads and parses the resource again. Reading and writing
 * share VersionDataPath and the extra "type" entry, which must stay in step.
 */
#include "toolkit/util/VersionUtils.h"

#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonWriter.h"

namespace toolkit {

std::shared_ptr<VersionData> VersionUtils::GetVersionData() {
    std::optional<nlohmann::json> data = engine::Resources::LoadJson(VersionDataPath);
    if (!data) return nullptr;
    if (!data->is_object()) {
        engine::Log::Error(std::string("Resource ") + VersionDataPath + ": expected an object");
        return nullptr;
    }
    auto version = std::make_shared<VersionData>();
    engine::ReadContext context;
    context.file = std::string("resources/") + VersionDataPath;
    engine::JsonReader reader(*data, context);
    // The file carries a "type" entry that VersionData::Visit doesn't handle, so it is named to
    // the reader here.
    reader.ReadObject(*version, {"type"});
    // A single read error discards the whole object, so callers never get a half-filled version;
    // only the first error is logged.
    if (!context.errors.empty()) {
        engine::Log::Error(context.errors.front());
        return nullptr;
    }
    return version;
}

std::string VersionUtils::GetVersionLongName() {
    std::shared_ptr<VersionData> data = GetVersionData();
    // A resource that exists but fails to read also ends up as the empty string.
    return data ? data->GetVersionLongName() : std::string();
}

void VersionUtils::SaveVersionData(VersionData& version) {
    if (!engine::Application::IsEditor()) {
        engine::Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
        return;
    }
    engine::JsonWriter::Json out = engine::JsonWriter::Json::object();
    out["type"] = "VersionData";
    const engine::JsonWriter::Json fields = engine::JsonWriter::Write(version);
    // Fields are merged in after "type", so a version field of that name would overwrite it.
    for (const auto& [key, value] : fields.items()) out[key] = value;
    const auto path = engine::Paths::AssetsFolder() / "resources" / (std::string(VersionDataPath) + ".json");
    // The folder has to exist before the file can be written into it.
    engine::FileIO::CreateFolders(path.parent_path());
    engine::FileIO::WriteAtomic(path, out.dump(2) + "\n");
}

}  // namespace toolkit
