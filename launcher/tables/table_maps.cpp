/*
 * Holds one constexpr column map per spreadsheet and one table of eighteen entries, each pairing a
 * workbook file name with its label, shape and column map. TableMaps hands out that table and
 * FindTableMap searches it by label. Column numbers count from 0 and may skip columns, which are
 * then not read. The two colour-style entries share one map.
 */
#include "launcher/tables/table_maps.h"

namespace launchsmith {

namespace {

using R = TCellReading;

// Columns 0 to 10 with no gap. Keys keep their letter case as written ("Idx" here, "idx" in
// kTipIcon), since the key is written out exactly.
constexpr TColumnMap kAttScore[] {
    {0, "Idx", R::Integer}, {1, "name", R::Text},      {2, "nbvalue", R::Text},        {3, "type", R::Integer},
    {4, "desc", R::Text},   {5, "isshow", R::Integer}, {6, "color", R::Integer},       {7, "sort", R::Integer},
    {8, "ys", R::Integer},  {9, "excolor", R::Text},   {10, "noshowtips", R::Integer},
};

// Columns 0 to 6; stdmode and condition are read as text, not as integers.
constexpr TColumnMap kAuctionType[] {
    {0, "id", R::Integer},          {1, "firstlevel", R::Integer},   {2, "firstlevelname", R::Text},
    {3, "secondlevel", R::Integer}, {4, "secondlevelname", R::Text}, {5, "stdmode", R::Text},
    {6, "condition", R::Text},
};

// Columns 0 to 19 with no gap; the sfx names, tips, param and time are text, the rest integers.
constexpr TColumnMap kBuff[] {
    {0, "ID", R::Integer},           {1, "name", R::Text},          {2, "front_sfx", R::Text},
    {3, "front_sfx_stuck", R::Text}, {4, "behind_sfx", R::Text},    {5, "behind_sfx_stuck", R::Text},
    {6, "no_item", R::Integer},      {7, "no_skill", R::Integer},   {8, "no_move", R::Integer},
    {9, "icon", R::Integer},         {10, "tips", R::Text},         {11, "param", R::Text},
    {12, "time", R::Text},           {13, "offline", R::Integer},   {14, "Priority", R::Integer},
    {15, "unique", R::Integer},      {16, "group", R::Integer},     {17, "buffshow", R::Integer},
    {18, "showtype", R::Integer},    {19, "time_tips", R::Integer},
};

// Both colour-style spreadsheets; column 3 is not read.
constexpr TColumnMap kColourStyle[] {
    {0, "id", R::Integer},           {1, "style", R::Integer},         {2, "style_color", R::Text},
    {4, "size", R::Integer},         {5, "underline", R::Integer},     {6, "colour", R::Text},
    {7, "shadow_color", R::Integer}, {8, "shadow_offset", R::Integer},
};

// Columns 0 to 15; res, prefix and the three param columns are text.
constexpr TColumnMap kDamageNumber[] {
    {0, "id", R::Integer},           {1, "name", R::Text},         {2, "enable", R::Integer},
    {3, "type", R::Integer},         {4, "res", R::Text},          {5, "prefix", R::Text},
    {6, "width", R::Integer},        {7, "height", R::Integer},    {8, "zOrder", R::Integer},
    {9, "isAudio", R::Integer},      {10, "animID", R::Integer},   {11, "shake", R::Integer},
    {12, "own_param", R::Text},      {13, "other_param", R::Text}, {14, "offset_param", R::Text},
    {15, "damage_type", R::Integer},
};

// Columns 0 to 25, all integers except magName, desc and HeroMagicName.
constexpr TColumnMap kMagicInfo[] {
    {0, "magicID", R::Integer},     {1, "skillgroup", R::Integer},
    {2, "magName", R::Text},        {3, "job", R::Integer},
    {4, "desc", R::Text},           {5, "priority", R::Integer},
    {6, "type", R::Integer},        {7, "icon", R::Integer},
    {8, "launchmode", R::Integer},  {9, "launchmode_pc", R::Integer},
    {10, "action", R::Integer},     {11, "autoMinDis", R::Integer},
    {12, "minDis", R::Integer},     {13, "maxDis", R::Integer},
    {14, "bestPos", R::Integer},    {15, "isline", R::Integer},
    {16, "locktarget", R::Integer}, {17, "isonoff", R::Integer},
    {18, "addition", R::Integer},   {19, "maxDis_pc", R::Integer},
    {20, "skilltype", R::Integer},  {21, "magiclock", R::Integer},
    {22, "replace", R::Integer},    {23, "HeroMagicName", R::Text},
    {24, "forceDis", R::Integer},   {25, "drivingreplace", R::Integer},
};

// Column 0 serves only the row test.
constexpr TColumnMap kMapDesc[] {
    {1, "mapid", R::TolerantText},    {2, "x", R::TolerantInteger},  {3, "y", R::TolerantInteger},
    {4, "showname", R::TolerantText}, {5, "color", R::TolerantText}, {6, "outline", R::TolerantInteger},
    {7, "imgpath", R::TolerantText},
};

// Column 2 is not read; openlevel_id is read as text.
constexpr TColumnMap kMenuLayer[] {
    {0, "id", R::Integer},        {1, "group_id", R::Integer}, {3, "name", R::Text},         {4, "index", R::Integer},
    {5, "openlevel_id", R::Text}, {6, "show", R::Integer},     {7, "father_id", R::Integer},
};

// Columns 2 and 4 are not read. jump is tolerant: an empty cell omits the key, and text that is
// not a whole number gives 0.
constexpr TColumnMap kMission[] {
    {0, "id", R::Integer}, {1, "DisplayOrder", R::Integer}, {3, "misstype", R::Integer}, {5, "head", R::Text},
    {6, "body", R::Text},  {7, "jump", R::TolerantInteger},
};

// "index" and "id" are always written, every later key only when its cell holds text.
constexpr TColumnMap kModelInfo[] {
    {0, "index", R::Integer},
    {1, "id", R::Integer},
    {3, "type", R::Integer, true},
    {5, "sex", R::Integer, true},
    {6, "dir", R::Integer, true},
    {7, "hud_top", R::Float, true},
    {8, "blendmode", R::Integer, true},
    {9, "stand_pos_x", R::Float, true},
    {10, "stand_pos_y", R::Float, true},
    {11, "idle_interval", R::Float, true},
    {12, "walk_interval", R::Float, true},
    {13, "run_interval", R::Float, true},
    {14, "attack_interval", R::Float, true},
    {15, "magic_interval", R::Float, true},
    {16, "die_interval", R::Float, true},
    {17, "stuck_interval", R::Float, true},
    {18, "sitdown_interval", R::Float, true},
    {19, "mining_interval", R::Float, true},
    {20, "born_interval", R::Float, true},
    {21, "showstand_interval", R::Float, true},
    {22, "ready_interval", R::Float, true},
    {23, "changeshape_interval", R::Float, true},
    {24, "enlarge", R::Float, true},
    {25, "offsetx", R::IntegerAsFloat, true},
    {26, "offsety", R::IntegerAsFloat, true},
    {29, "solePC_appr", R::Text, true},
    {30, "solePC_modelpak", R::Text, true},
    {31, "solePC_frameindex", R::Text, true},
    {32, "solePC_framecount", R::Integer, true},
    {33, "solePC_framespeed", R::Integer, true},
    {34, "solePC_drawmode", R::Integer, true},
    {35, "solePC_x", R::Integer, true},
    {36, "solePC_y", R::Integer, true},
};

// Two columns: an integer group and its text name.
constexpr TColumnMap kPickSet[] {{0, "group", R::Integer}, {1, "name", R::Text}};

// default is read as a floating-point number, while default1 and default2 are tolerant integers.
// Columns 11 to 13 are trimmed text whose key is omitted when empty.
constexpr TColumnMap kSetup[] {
    {0, "ID", R::Integer},
    {1, "content", R::Text},
    {2, "text", R::Text},
    {3, "group", R::Integer},
    {4, "group2", R::Integer},
    {5, "group_text", R::Text},
    {6, "default", R::Float},
    {7, "platform", R::Integer},
    {8, "order", R::Integer},
    {9, "default1", R::TolerantInteger},
    {10, "default2", R::TolerantInteger},
    {11, "mainpos", R::TolerantText},
    {12, "imgpath", R::TolerantText},
    {13, "tips", R::TolerantText},
};

// Columns 0 to 21; launchSound is text, while flySound and hitSound are integers.
constexpr TColumnMap kSkillPresent[] {
    {0, "id", R::Integer},
    {1, "name", R::Text},
    {2, "job", R::Integer},
    {3, "launchID", R::Integer},
    {4, "flyID", R::Integer},
    {5, "hitID", R::Integer},
    {6, "launchDir", R::Integer},
    {7, "flyDir", R::Integer},
    {8, "hitDir", R::Integer},
    {9, "delaytime", R::Integer},
    {10, "flyDelayTime", R::Integer},
    {11, "hitDelayTime", R::Integer},
    {12, "pos", R::Integer},
    {13, "launchSound", R::Text},
    {14, "flySound", R::Integer},
    {15, "hitSound", R::Integer},
    {16, "type", R::Integer},
    {17, "hitPos", R::Integer},
    {18, "flySpeed", R::Integer},
    {19, "needTarget", R::Integer},
    {20, "linkSkill", R::Integer},
    {21, "skillgensui", R::Text},
};

// Two columns: the integer id and the file text.
constexpr TColumnMap kSound[] {{0, "id", R::Integer}, {1, "file", R::Text}};

// Three integer columns.
constexpr TColumnMap kTipIcon[] {{0, "idx", R::Integer}, {1, "order", R::Integer}, {2, "img", R::Integer}};

// Columns 0 to 8; from column 3 on, every cell is kept as text.
constexpr TColumnMap kRedPoint[] {
    {0, "id", R::Integer},
    {1, "group", R::Integer},
    {2, "level", R::Integer},
    {3, "ids", R::Text},
    {4, "levelCondition", R::Text},
    {5, "VarCondition", R::Text},
    {6, "currencyCondition", R::Text},
    {7, "offset", R::Text},
    {8, "BindCurrency", R::Text},
};

// The run order. Each label is the file name without ".xls". cfg_game_data is the only KeyValues
// entry, so its column span is empty. Adding an entry means raising kTableCount: too many
// initializers do not compile, and too few leave trailing entries with empty names and no columns.
constexpr std::array<TTableMap, kTableCount> kTableMaps {{
    {"cfg_att_score.xls", "cfg_att_score", TTableShape::Rows, kAttScore},
    {"cfg_auction_type.xls", "cfg_auction_type", TTableShape::Rows, kAuctionType},
    {"cfg_buff.xls", "cfg_buff", TTableShape::Rows, kBuff},
    {"cfg_colour_style.xls", "cfg_colour_style", TTableShape::Rows, kColourStyle},
    {"cfg_colour_style-win32.xls", "cfg_colour_style-win32", TTableShape::Rows, kColourStyle},
    {"cfg_damage_number.xls", "cfg_damage_number", TTableShape::Rows, kDamageNumber},
    {"cfg_game_data.xls", "cfg_game_data", TTableShape::KeyValues, {}},
    {"cfg_magicinfo.xls", "cfg_magicinfo", TTableShape::Rows, kMagicInfo},
    {"cfg_mapdesc.xls", "cfg_mapdesc", TTableShape::Rows, kMapDesc},
    {"cfg_menulayer.xls", "cfg_menulayer", TTableShape::Rows, kMenuLayer},
    {"cfg_mission.xls", "cfg_mission", TTableShape::Rows, kMission},
    {"cfg_model_info.xls", "cfg_model_info", TTableShape::Rows, kModelInfo},
    {"cfg_pick_set.xls", "cfg_pick_set", TTableShape::Rows, kPickSet},
    {"cfg_setup.xls", "cfg_setup", TTableShape::Rows, kSetup},
    {"cfg_skill_present.xls", "cfg_skill_present", TTableShape::Rows, kSkillPresent},
    {"cfg_sound.xls", "cfg_sound", TTableShape::Rows, kSound},
    {"cfg_tipicon.xls", "cfg_tipicon", TTableShape::Rows, kTipIcon},
    {"cfg_redpoint.xls", "cfg_redpoint", TTableShape::Rows, kRedPoint},
}};

} // namespace

// The reference is to a namespace-scope constexpr array, valid for the whole program.
const std::array<TTableMap, kTableCount>& TableMaps()
{
    return kTableMaps;
}

const TTableMap* FindTableMap(std::string_view label)
{
    // Linear search with exact, case-sensitive comparison; the first entry whose label matches is
    // returned.
    for (const TTableMap& map : kTableMaps)
        if (map.sLabel == label)
            return &map;
    // Any label not in the table, the empty one included.
    return nullptr;
}

} // namespace launchsmith
