/*
 * Loads the list of locales and reports each empty slot by its index, so several holes show up in
 * one load.
 */
#include "toolkit/localization/LocalesList.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void LocalesList::Visit(engine::FieldVisitor& v) { engine::Field(v, "locales", locales); }

void LocalesList::AfterLoad(engine::AssetProblems& problems) {
    for (std::size_t i = 0; i < locales.size(); ++i)
        if (!locales[i]) problems.Fail("locales[" + std::to_string(i) + "]", "expected a LocaleDef, got nothing");
}

}  // namespace toolkit
