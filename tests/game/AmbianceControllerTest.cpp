// The ambiance controller: which ambiance a level gets, what an application
// does to the sky, the fog and the shared special materials, and the
// catalogue rules the loader enforces.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/serial/LoadError.h"
#include "tests/game/AmbianceTestSupport.h"

namespace {

using ambtest::json;
using game::AmbianceController;

class AmbianceControllerTest : public ambtest::AmbianceFixture {
protected:
    // The digit in each name is its place in the list, so a test can build the expected id from
    // the real index. Bonus is registered too but stays out of the lists.
    void FourAmbiances() {
        for (const char* n : {"A0", "A1", "A2", "A3"}) Ambiance(n);
        Ambiance("Bonus");
    }
    static std::string IdOf(const std::shared_ptr<game::AmbianceDef>& a) { return a ? a->Id() : "<none>"; }
};

TEST_F(AmbianceControllerTest, LevelsShareAnAmbianceByBlocksAndTheListRepeats) {
    struct Case {
        int blockSize;
        int ambianceCount;
        std::int64_t level;
        std::int64_t ambianceIdx;
        std::int64_t realIdx;
    };
    // The ambiance index is level / block size, rounded down, and the real index is its remainder
    // by the length of the list. Level 19 in blocks of 5 gives 3; level 20 gives 4, which with
    // four ambiances wraps to 0.
    const std::vector<Case> cases = {
        {1, 3, 0, 0, 0}, {1, 3, 1, 1, 1}, {1, 3, 2, 2, 2}, {1, 3, 3, 3, 0},
        {5, 4, 0, 0, 0}, {5, 4, 4, 0, 0}, {5, 4, 5, 1, 1}, {5, 4, 19, 3, 3}, {5, 4, 20, 4, 0}, {5, 4, 24, 4, 0},
    };
    FourAmbiances();
    auto three = Catalogue({"A0", "A1", "A2"});
    auto four = Catalogue({"A0", "A1", "A2", "A3"});
    AmbianceController* c = Controller(three);
    // One controller serves all cases; its catalogue and block size are swapped before each call,
    // so they must be read at every SetLevelIdx and not only at creation.
    for (const Case& k : cases) {
        c->ambiancesDef = k.ambianceCount == 3 ? three : four;
        c->changeAmbianceSectionCount = k.blockSize;
        c->SetLevelIdx(k.level, false, true, false);
        const std::string at = "block " + std::to_string(k.blockSize) + " level " + std::to_string(k.level);
        EXPECT_EQ(c->CurrentLevelIdx(), k.level) << at;
        EXPECT_EQ(c->CurrentAmbianceIdx(), k.ambianceIdx) << at;
        EXPECT_EQ(c->CurrentAmbianceRealIdx(), k.realIdx) << at;
        EXPECT_EQ(IdOf(c->CurrentAmbiance()), "A" + std::to_string(k.realIdx)) << at;
        // Without fire, the ambiance in use is the chosen one itself.
        EXPECT_EQ(c->CurrentAmbianceToUse(), c->CurrentAmbiance()) << at;
    }
}

TEST_F(AmbianceControllerTest, ABonusLevelTakesTheBonusAmbianceAndLeavesTheIndicesAlone) {
    FourAmbiances();
    AmbianceController* c = Controller(Catalogue({"A0", "A1", "A2"}, {{"ambianceBonusLevelDef", "@ambiances/Bonus"}}));
    // Level 4 of three ambiances sets index 4 and real index 4 % 3 = 1. An ordinary level 5 would
    // set 5 and 2, so the old values below show that the bonus level did not touch them.
    c->SetLevelIdx(4, false, true, false);
    c->SetLevelIdx(5, false, true, true);
    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "Bonus");
    // The level itself is recorded even though the ambiance indices are not.
    EXPECT_EQ(c->CurrentLevelIdx(), 5);
    EXPECT_EQ(c->CurrentAmbianceIdx(), 4);
    EXPECT_EQ(c->CurrentAmbianceRealIdx(), 1);

    // Without a bonus ambiance a bonus level is an ordinary one.
    AmbianceController* plain = Controller(Catalogue({"A0", "A1", "A2"}));
    // Same arguments as the bonus call above, but this catalogue has no bonus ambiance: 5 % 3 = 2,
    // so A2 is used and the indices move.
    plain->SetLevelIdx(5, false, true, true);
    EXPECT_EQ(IdOf(plain->CurrentAmbiance()), "A2");
    EXPECT_EQ(plain->CurrentAmbianceIdx(), 5);
}

TEST_F(AmbianceControllerTest, AForcedAmbianceWinsUntilTheForcingIsCleared) {
    FourAmbiances();
    auto forced = Ambiance("Forced");
    AmbianceController* c = Controller(Catalogue({"A0", "A1", "A2"}, {{"ambianceBonusLevelDef", "@ambiances/Bonus"}}));
    c->SetLevelIdx(1, false, true, false);
    c->ForceAmbiance(forced);
    // Forcing applies at once; no new level is needed, and the level index stays as it was.
    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "Forced");
    EXPECT_EQ(c->CurrentLevelIdx(), 1);
    // While the forcing lasts, the level is still recorded. This is what the clearing below falls
    // back on.
    c->SetLevelIdx(7, false, true, true);  // over a bonus level too
    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "Forced");
    c->ForceAmbiance(nullptr);
    // 7 % 3 = 1, hence A1, and not Bonus although the last level call was for a bonus level.
    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "A1");  // level 7, the forcing re-applies as an ordinary level
    EXPECT_EQ(c->CurrentAmbianceIdx(), 7);
}

TEST_F(AmbianceControllerTest, TheSameLevelAndFireStateWithoutReloadRaisesNothing) {
    FourAmbiances();
    AmbianceController* c = Controller(Catalogue({"A0", "A1", "A2"}));
    // Counts the notifications, which is how a skipped application can be told from a repeated
    // one: the current ambiance looks the same after both.
    int raised = 0;
    c->OnAmbianceChange.AddListener([&] { ++raised; });
    c->SetLevelIdx(0, false, false, false);  // the first choice always applies
    EXPECT_EQ(raised, 1);
    c->SetLevelIdx(0, false, false, false);
    EXPECT_EQ(raised, 1);
    // Nothing has changed, but the third argument asks for a reload, and that alone is enough to
    // raise the event.
    c->SetLevelIdx(0, false, true, false);
    EXPECT_EQ(raised, 2);
    c->SetLevelIdx(0, true, false, false);  // another fire state is a change
    EXPECT_EQ(raised, 3);
    c->SetLevelIdx(1, true, false, false);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "A1");
}

TEST_F(AmbianceControllerTest, AFireVariantColoursButKeepsTheChosenSkyAndFogDistances) {
    // The variant has fog distances of its own, different from those of City, so the checks below
    // can tell which of the two was read.
    Ambiance("CityFire", {{"fogColor", "#FF6600"},
                          {"fogDistance", "@ambiances/fog/Default"},
                          {"specialColors", json::array({Color("wall", "#FF0000")})}});
    Ambiance("City", {{"fogColor", "#CDEBFF"},
                      {"fogDistance", "@ambiances/fog/Far"},
                      {"specialColors", json::array({Color("wall", "#00FF00")})},
                      {"fireAmbiance", "@ambiances/CityFire"}});
    AmbianceController* c = Controller(Catalogue({"City"}));
    // Fog is switched off first, so finding it on later proves that the application did it.
    settings->fog = false;
    c->SetLevelIdx(0, true, true, false);

    EXPECT_EQ(IdOf(c->CurrentAmbiance()), "City");
    EXPECT_EQ(IdOf(c->CurrentAmbianceToUse()), "CityFire");
    EXPECT_TRUE(settings->fog);
    // 0x66 is 102 and 102 / 255 = 0.4, so #FF6600 reads as (1, 0.4, 0).
    EXPECT_EQ(settings->fogColor, glm::vec4(1.0f, 0.4f, 0.0f, 1.0f));
    EXPECT_EQ(c->GetSpecialMat("wall", false)->Color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The sky and the fog distances come from the chosen City, the fog colour and the special
    // colours from CityFire. 100 and 300 are the Far distances.
    EXPECT_EQ(c->SkyMat()->MainTexture(), "textures/sky/City");
    EXPECT_FLOAT_EQ(settings->fogStart, 100.0f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 300.0f);

    // The call takes a null camera here and still applies the ambiance again.
    c->UpdateCameraAmbiance(nullptr);  // re-applies what is current, fire state included
    EXPECT_EQ(IdOf(c->CurrentAmbianceToUse()), "CityFire");

    // Out of the fire, and an ambiance without fog distances takes the default.
    Ambiance("Plain", {{"fogColor", "#000000"}});
    c->TryAmbiance(db.Load<game::AmbianceDef>("ambiances/Plain"), true);
    EXPECT_EQ(IdOf(c->CurrentAmbianceToUse()), "Plain");
    // 45 and 140 are the default distances of the catalogue, used because Plain names none.
    EXPECT_FLOAT_EQ(settings->fogStart, 45.0f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 140.0f);
    EXPECT_EQ(c->CurrentLevelIdx(), 0);  // a preview leaves the level's choice alone
    // Nothing was forced, but clearing applies the level's own choice again. The fire state of
    // level 0 is still set, so the preview gives way to CityFire.
    c->ForceAmbiance(nullptr);
    EXPECT_EQ(IdOf(c->CurrentAmbianceToUse()), "CityFire");
}

TEST_F(AmbianceControllerTest, ColouringSetsEveryPropertyTheShaderHasAndRestoresTheTemplateTextures) {
    // The entry for ground fills every optional field and the one for spark only the colour, so
    // one application shows both the full and the smallest case.
    Ambiance("Neon", {{"specialColors",
                       json::array({Color("ground", "#808080",
                                          {{"colorAdd", "#102030"},
                                           {"texture", "textures/surface/sand"},
                                           {"colorEmission", {2.0, 0.5, 4.0, 1.0}},
                                           {"textureEmission", "textures/surface/neon_grid"}}),
                                    Color("spark", "#FF00FF")})}});
    // Day gives ground a plain colour only. Whatever else Neon set has to be undone by the
    // controller, not by the data.
    Ambiance("Day", {{"specialColors", json::array({Color("ground", "#FFFFFF")})}});
    AmbianceController* c = Controller(Catalogue({"Neon", "Day"}));

    c->SetLevelIdx(0, false, true, false);
    // The ambiance names "ground" alone; the mirrored copy must receive the same values, or
    // flipped elements would keep older colours.
    for (const char* id : {"ground", "ground_f"}) {
        std::shared_ptr<engine::Material> m = c->SpecialMats().at(id);
        EXPECT_EQ(m->Color(), glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f)) << id;
        EXPECT_EQ(m->GetColor("_ColorAdd"), glm::vec4(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f)) << id;
        // Emission is written as numbers because it may go above 1, which a hex colour cannot
        // express.
        EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(2.0f, 0.5f, 4.0f, 1.0f)) << id;
        EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION")) << id;
        EXPECT_EQ(m->GetTexture("_EmissionMap"), "textures/surface/neon_grid") << id;
        EXPECT_EQ(m->MainTexture(), "textures/surface/sand") << id;
        EXPECT_FALSE(m->HasProperty("_TintColor")) << id;  // not a property of this shader
    }
    // A particle material takes the colour as its tint, and gets no emission.
    std::shared_ptr<engine::Material> spark = c->GetSpecialMat("spark", false);
    EXPECT_EQ(spark->GetColor("_TintColor"), glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(spark->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(spark->HasProperty("_EmissionColor"));

    c->SetLevelIdx(1, false, true, false);
    std::shared_ptr<engine::Material> ground = c->GetSpecialMat("ground", false);
    // With no texture in the entry, the copy returns to the one its template has. Without that
    // step, the sand of Neon would stay on in Day.
    EXPECT_EQ(ground->MainTexture(), "textures/surface/tiles");
    // The template has no emission map, so going back to it means an empty name.
    EXPECT_EQ(ground->GetTexture("_EmissionMap"), "");
    // The mirrored copy can also be asked for by its own id, with no flipping involved.
    EXPECT_EQ(c->GetSpecialMat("ground_f", false)->MainTexture(), "textures/surface/tiles");
    // The designers' material itself never changes.
    EXPECT_EQ(Template("materials/ground")->Color(), glm::vec4(1.0f));
    EXPECT_EQ(Template("materials/ground")->MainTexture(), "textures/surface/tiles");
}

TEST_F(AmbianceControllerTest, CreationCopiesEverySpecialMaterialAndTheSky) {
    Ambiance("A0");
    auto def = Catalogue({"A0"});
    // A second entry with the id of the first replaces it.
    Material("materials/wall_b", {{"shader", "Unlit"}});
    // The entry is added before the controller is made, because the copies are created together
    // with it.
    def->specialsMatRef.push_back({"wall", Template("materials/wall_b"), false});
    AmbianceController* c = Controller(def);

    // Only ground is flippable and has two copies. The second "wall" replaces the first instead of
    // adding to the count.
    ASSERT_EQ(c->SpecialMats().size(), 5u);  // ground, ground_f, wall, trim, spark
    std::shared_ptr<engine::Material> ground = c->GetSpecialMat("ground", true);
    std::shared_ptr<engine::Material> flipped = c->SpecialMats().at("ground_f");
    // A copy is named after its material and its id, joined by an underscore: material "ground"
    // with id "ground_f" gives "ground_ground_f".
    EXPECT_EQ(ground->Name(), "ground_ground");
    EXPECT_EQ(flipped->Name(), "ground_ground_f");
    EXPECT_NE(ground, Template("materials/ground"));
    EXPECT_EQ(ground->mainTextureScale, glm::vec2(2.0f, 3.0f));
    // Mirroring is done by the sign of the vertical tiling: 3 becomes -3, while the horizontal 2
    // stays.
    EXPECT_EQ(flipped->mainTextureScale, glm::vec2(2.0f, -3.0f));
    EXPECT_EQ(c->GetSpecialMat("wall", false)->Name(), "wall_b_wall");
    EXPECT_EQ(c->GetSpecialMat("wall", false)->shader, "Unlit");
    // An unknown id gives null, so callers have to check the result.
    EXPECT_EQ(c->GetSpecialMat("prop_z", false), nullptr);
    // This only builds the name; "trim" has no mirrored copy in this catalogue.
    EXPECT_EQ(AmbianceController::GetFlippedId("trim"), "trim_f");

    // The flipped copy is handed out only when both the controller and the caller allow it.
    c->Flip = true;
    // The same call returned the plain copy above, when Flip was still off.
    EXPECT_EQ(c->GetSpecialMat("ground", true), flipped);
    EXPECT_EQ(c->GetSpecialMat("ground", false), ground);
    EXPECT_EQ(c->GetSpecialMat("wall", true)->Name(), "wall_b_wall");  // not flippable: the original

    ASSERT_NE(c->SkyMat(), nullptr);
    EXPECT_NE(c->SkyMat(), Template("materials/sky"));
    // The scene settings hold the controller's copy itself, so a later change of its texture shows
    // in the sky without setting it again.
    EXPECT_EQ(settings->skyMaterial, c->SkyMat());
    c->SetLevelIdx(0, false, true, false);
    EXPECT_EQ(c->SkyMat()->MainTexture(), "textures/sky/A0");
    // The texture was changed on the copy; the template keeps its own and can serve the next
    // controller.
    EXPECT_EQ(Template("materials/sky")->MainTexture(), "textures/sky/start");
}

TEST_F(AmbianceControllerTest, WithoutASkyTemplateTheSkyIsLeftAlone) {
    Ambiance("A0");
    auto own = Template("materials/wall");
    // Any material other than the controller's will do here; it only has to be recognised again at
    // the end.
    settings->skyMaterial = own;
    // The last argument leaves out the sky template, so there is no copy to put into the settings.
    AmbianceController* c = Controller(Catalogue({"A0"}), 1, false);
    c->SetLevelIdx(0, false, true, false);
    EXPECT_EQ(c->SkyMat(), nullptr);
    EXPECT_EQ(settings->skyMaterial, own);
}

TEST_F(AmbianceControllerTest, AnUndefinedSpecialMaterialIsLoggedOncePerApplication) {
    // The unknown id appears twice with a valid one between, to show that the message is not
    // repeated and that the loop goes on after it.
    Ambiance("Odd", {{"specialColors", json::array({Color("nope", "#FF0000"), Color("wall", "#00FF00"),
                                                   Color("nope", "#0000FF")})}});
    engine::LogCapture logs;
    AmbianceController* c = Controller(Catalogue({"Odd"}));
    // The text is compared whole, including the space at its end.
    const std::string line =
        "Ambiance Odd is trying to set undefined special material nope. Please check ambiance or define it in "
        "AmbianceController ";
    auto count = [&] {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of error lines with exactly
        // this text.
        for (const auto& l : logs.Lines()) n += l.level == engine::LogLevel::Error && l.message == line;
        return n;
    };
    c->SetLevelIdx(0, false, true, false);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(c->GetSpecialMat("wall", false)->Color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));  // the others still apply
    // Same level again, applied because of the reload flag. The second message shows that what was
    // already reported is forgotten between applications.
    c->SetLevelIdx(0, false, true, false);
    EXPECT_EQ(count(), 2);
}

// ------------------------------------------------------------ load rules

struct RefusalCase {
    const char* name;
    const char* data;
    const char* error;  // the first line of the refusal; "" when it loads
    // Lets the test framework print a case by its name instead of its raw bytes when it fails.
    friend std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }
};

class AmbianceLoadRefusal : public ambtest::AmbianceFixture, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // Gives the first line of the refusal, or "" when the data loads. The ambiance and the
    // complete catalogue "Ok" are registered first, so the references in the cases resolve and the
    // refusal comes from the field under test.
    std::string Error(const json& data) {
        Ambiance("A0");
        db.AddAsset("ambiances/Ok", {{"type", "AmbiancesDef"},
                                     {"defaultFogDistance", "@ambiances/fog/Default"},
                                     {"ambiances", json::array({"@ambiances/A0"})}});
        try {
            // Assets carry a "type" at the top and node templates do not. This picks the loader
            // and with it the path the message starts with, ambiances/Broken.json or
            // scenes/Broken.json.
            if (data.contains("type"))
                db.AddAsset("ambiances/Broken", data);
            else
                db.AddTemplate("scenes/Broken", data);
        } catch (const engine::LoadError& e) {
            std::string m = e.what();
            // Without a line break, find gives npos and substr returns the whole message.
            return m.substr(0, m.find('\n'));
        }
        return "";
    }
};

TEST_P(AmbianceLoadRefusal, NamesFileAndField) {
    // The whole line is compared, so a change in the wording of a message has to be made in the
    // cases as well.
    EXPECT_EQ(Error(json::parse(GetParam().data)), GetParam().error);
}

// Two cases expect "", so the checks are also shown to accept good data: a complete catalogue, in
// which a repeated id and a null bonus ambiance are allowed, and a controller with blocks of five
// levels. Positions in the messages count from 0, so specialsMatRef[1] is the second entry, and
// components carry their type in brackets. A renderer with one material has slots 0 to 0, which is
// why matIdx 1 is refused.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, AmbianceLoadRefusal,
    ::testing::Values(
        RefusalCase{"complete_catalogue",
                    R"({"type": "AmbiancesDef", "defaultFogDistance": "@ambiances/fog/Default",
                        "ambianceBonusLevelDef": null, "ambiances": ["@ambiances/A0"],
                        "specialsMatRef": [{"id": "ground", "materialRef": "@materials/ground", "flippable": true},
                                           {"id": "ground", "materialRef": "@materials/wall"}]})",
                    ""},
        RefusalCase{"no_ambiances",
                    R"({"type": "AmbiancesDef", "defaultFogDistance": "@ambiances/fog/Default", "ambiances": []})",
                    "ambiances/Broken.json: ambiances: expected at least one AmbianceDef"},
        RefusalCase{"no_default_fog",
                    R"({"type": "AmbiancesDef", "ambiances": ["@ambiances/A0"]})",
                    "ambiances/Broken.json: defaultFogDistance: expected a FogDistance such as "
                    "\"@ambiances/fog/Default\""},
        RefusalCase{"special_material_without_material",
                    R"({"type": "AmbiancesDef", "defaultFogDistance": "@ambiances/fog/Default",
                        "ambiances": ["@ambiances/A0"], "specialsMatRef": [{"id": "ground"}]})",
                    "ambiances/Broken.json: specialsMatRef[0].materialRef: expected a Material such as "
                    "\"@materials/ground\""},
        RefusalCase{"special_material_without_id",
                    R"({"type": "AmbiancesDef", "defaultFogDistance": "@ambiances/fog/Default",
                        "ambiances": ["@ambiances/A0"],
                        "specialsMatRef": [{"id": "wall", "materialRef": "@materials/wall"},
                                           {"id": "", "materialRef": "@materials/ground"}]})",
                    "ambiances/Broken.json: specialsMatRef[1].id: expected a special material id such as \"ground\""},
        RefusalCase{"ambiance_colour_without_id",
                    R"({"type": "AmbianceDef", "specialColors": [{"color": "#FFFFFF"}]})",
                    "ambiances/Broken.json: specialColors[0].id: expected a special material id such as \"ground\""},
        RefusalCase{"controller_block_of_zero_levels",
                    R"({"name": "Ambiance", "components": [{"type": "AmbianceController",
                        "ambiancesDef": "@ambiances/Ok", "changeAmbianceSectionCount": 0}]})",
                    "scenes/Broken.json: components[0](AmbianceController).changeAmbianceSectionCount: expected at "
                    "least 1 level per ambiance, got 0"},
        RefusalCase{"special_colour_past_the_renderers_slots",
                    R"({"name": "Wall", "components": [{"type": "MeshRenderer", "material": "@materials/wall"},
                        {"type": "AmbianceSpecialColor", "id": "wall", "matIdx": 1}]})",
                    "scenes/Broken.json: components[1](AmbianceSpecialColor).matIdx: expected a slot from 0 to 0 of the "
                    "renderer's materials, got 1"},
        RefusalCase{"special_colour_without_id",
                    R"({"name": "Wall", "components": [{"type": "MeshRenderer", "material": "@materials/wall"},
                        {"type": "AmbianceSpecialColor", "matIdx": 0}]})",
                    "scenes/Broken.json: components[1](AmbianceSpecialColor).id: expected a special material id such as "
                    "\"ground\""},
        RefusalCase{"controller_of_five_levels",
                    R"({"name": "Ambiance", "components": [{"type": "AmbianceController",
                        "ambiancesDef": "@ambiances/Ok", "skyMatRef": "@materials/sky",
                        "changeAmbianceSectionCount": 5}]})",
                    ""}));

}  // namespace
