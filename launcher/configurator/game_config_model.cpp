/*
 * Maps the two check lists of the game-options dialog to and from the option values kept in the
 * maker state. The name tables give the text shown at each index. OpenGameConfig turns the stored
 * values into check states, and ConfirmGameConfig writes the values back and sets each option's
 * bit after its value.
 */
#include "launcher/configurator/game_config_model.h"

namespace launchsmith {

// A name's position here is its option index. Inserting or reordering a name would shift every
// later option onto another stored value.
const std::array<std::string_view, kCheckedCount> kClientOptionNames {
    "显示血条",     "数字显血",     "职业等级",     "经验过滤",         "顶部信息",     "显示人名",     "隐藏称号",
    "数字飘血",     "物品显示",     "物品过滤",     "极品提示",         "稳如泰山",     "免负重",       "魔法锁定",
    "自动捡取",     "自动放药",     "自动关组",     "持久警告",         "免Shift键",    "隐藏尸体",     "隐藏翅膀效果",
    "隐藏武器效果", "显示地图标识", "人物高亮显血", "自动隐身",         "毒符互换",     "自动开盾",     "被攻击开盾",
    "刀刀刺杀",     "隔位刺杀",     "走位刺杀",     "智能半月",         "自动烈火",     "逐日剑法",     "双龙斩",
    "龙影剑法",     "背景音乐",     "显示怪名",     "防止石化",         "手动冰咆哮",   "手动爆裂火焰", "疾光锁定目标",
    "手动流星火雨", "红绿毒互换",   "免助跑",       "自动开天斩",       "屏幕震动",     "智能追踪",     "装备比较",
    "隐藏其他效果", "隐藏物品光柱", "隐藏人物特效", "隐藏顶戴花翎",     "衣服简装显示", "显示NPC血条",  "禁止交易",
    "走位捡物",     "怪物简装",     "血量简化显示", "锁定目标特效显示", "可视化组队",   "武器简装显示", "免Shift键开关",
    "自动修理",
};

const std::array<std::string_view, kExtraCheckedCount> kExtraClientOptionNames {
    "自动解包",
    "BOSS提示",
    "智能跑位响应",
    "智能鼠标响应",
    "英雄状态数字显示",
    "手动控制飓风破",
    "宝宝跟随主人攻击",
    "近身烈火",
    "自动神圣战甲术",
    "自动幽灵盾",
    "雷霆剑法",
    "纵横剑术",
    "自动盾_1",
    "被攻击盾_1",
    "自动盾_2",
    "被攻击盾_2",
    "自动状态_1",
    "自动状态_2",
    "自动状态_3",
    "自动状态_4",
    "自动释放_1",
    "自动释放_2",
    "自动释放_3",
    "自动释放_4",
    "自动释放_5",
    "自动释放_6",
    "自动释放_7",
    "自动释放_8",
    "预留1",
    "预留2",
    "预留3",
    "预留4",
};

TGameConfigChoice OpenGameConfig(const TMakerState& state)
{
    TGameConfigChoice choice;
    // Only a stored 1 checks an item. For example, a stored 2 shows unchecked and becomes 0 if the
    // dialog is confirmed unchanged.
    for (std::size_t i = 0; i < kCheckedCount; ++i)
        choice.Checked[i] = state.Inputs.CheckedValues()[i] == 1;
    for (std::size_t i = 0; i < kExtraCheckedCount; ++i)
        choice.ExtraChecked[i] = state.Inputs.ExtraCheckedValues()[i] == 1;
    return choice;
}

void ConfirmGameConfig(TMakerState& state, const TGameConfigChoice& choice)
{
    // Every option is written, changed or not. So after Open and OK, any value other than 1 has
    // become 0.
    for (std::size_t i = 0; i < kCheckedCount; ++i) {
        state.Inputs.SetCheckedValue(i, choice.Checked[i] ? 1 : 0);
        // The bit call follows the value call for the same index, once per option.
        state.Inputs.SetCheckedBit(static_cast<int>(i));
    }
    // The 32 extra options follow the same steps with their own value and bit setters.
    for (std::size_t i = 0; i < kExtraCheckedCount; ++i) {
        state.Inputs.SetExtraCheckedValue(i, choice.ExtraChecked[i] ? 1 : 0);
        state.Inputs.SetExtraCheckedBit(static_cast<int>(i));
    }
}

} // namespace launchsmith
