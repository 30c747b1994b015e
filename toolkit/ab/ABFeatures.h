/*
 * Gives the A/B feature names as compile-time constants, so that code asking about a feature does
 * not repeat string literals. The constants are plain C strings that ABFeaturesController turns
 * into std::string and compares with the ids in the feature table. All repeats the same constants
 * as a list that can be walked.
 */
#pragma once

#include <array>

namespace toolkit {

// Names of the A/B features the game asks about; each equals its own name,
// as the designers' feature table spells it.
struct ABFeatures {
    // A value must match the table's id exactly. If no row has it, the controller finds nothing
    // and the feature reads as off, with no error.
    static constexpr const char* FS_30_30_1 = "FS_30_30_1";
    static constexpr const char* Final_Momentum = "Final_Momentum";
    static constexpr const char* One_Collectible = "One_Collectible";
    static constexpr const char* No_Break_Walk_Event = "No_Break_Walk_Event";
    static constexpr const char* House_Building = "House_Building";
    static constexpr const char* Bonus_Level = "Bonus_Level";
    static constexpr const char* Start_Rich = "Start_Rich";
    static constexpr const char* Shorter_Levels = "Shorter_Levels";
    static constexpr const char* Sounds_On = "Sounds_On";
    static constexpr const char* Die_At_0 = "Die_At_0";
    static constexpr const char* Different_Path = "Different_Path";
    static constexpr const char* Shop_Player_Skins = "Shop_Player_Skins";
    static constexpr const char* Pickups_Skins = "Pickups_Skins";
    static constexpr const char* FS_After_House = "FS_After_House";
    static constexpr const char* New_Game_Cam = "New_Game_Cam";
    static constexpr const char* House_Onboarding = "House_Onboarding";
    static constexpr const char* Checkpoints = "Checkpoints";
    // Capitals count in the comparison: "Chest_Room" would not find a row spelled "CHEST_ROOM".
    static constexpr const char* CHEST_ROOM = "CHEST_ROOM";
    static constexpr const char* Visual_item = "Visual_item";
    static constexpr const char* Balancing_House_Building = "Balancing_House_Building";
    // A constant added here must also be added to All, and the array size of 21 raised with it.
    // With too small a size the list does not compile; with too large a size the spare entries are
    // null pointers, which a loop over All would then meet.
    static constexpr const char* V_1_6_Section = "V_1_6_Section";

    // Every name above, in declaration order (the debug panel lists them).
    static constexpr std::array<const char*, 21> All = {
        FS_30_30_1,     Final_Momentum,    One_Collectible, No_Break_Walk_Event, House_Building,
        Bonus_Level,    Start_Rich,        Shorter_Levels,  Sounds_On,           Die_At_0,
        Different_Path, Shop_Player_Skins, Pickups_Skins,   FS_After_House,      New_Game_Cam,
        House_Onboarding, Checkpoints,     CHEST_ROOM,      Visual_item,         Balancing_House_Building,
        V_1_6_Section};
};

}  // namespace toolkit
