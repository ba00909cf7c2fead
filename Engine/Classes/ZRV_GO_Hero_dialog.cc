// The hero's "act" interaction: talking, shopping and use points.
#include "ZRV_GO_Hero.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_TXT_Server.h"
#include "input/ninputserver.h"
#include "rpgcore/RPG_Character.h"
#include "rpgcore/RPG_UsePoint.h"
#include "rpgcore/RPG_World.h"

namespace {

// The search uses the larger radius for everyone; use points are then narrowed to the smaller one.
const float TalkRadius = 5.0f;
const float UseRadius = 2.0f;

bool isUsePointAt(const RPG_Agent* agent, const vector3& here)
{
    // The type is tested before the cast, which is valid only for a use point.
    if (agent->getType() != RPG_Agent::USEPOINT ||
        static_cast<const RPG_UsePoint*>(agent)->getKind() != RPG_UsePoint::KIND_USEPOINT)
        return false;
    // Distance on the ground only, height is ignored. Squares are compared: offsets 1 and 1.5 give
    // 3.25, within 4, while 2 and 1 give 5 and are out.
    float dx = agent->getPosition().x - here.x, dz = agent->getPosition().z - here.z;
    return dx * dx + dz * dz <= UseRadius * UseRadius;
}

// A null object, a missing script agent or an empty command list is passed over silently.
void runFirstCommand(ZRV_GO_GameObject* object)
{
    auto* script = object ? static_cast<ZRV_SCR_Agent*>(object->getScriptAgent()) : nullptr;
    if (script && script->getCommandsNumber() > 0)
        script->runCommand(0);
}

}  // namespace

void ZRV_GO_Hero::handleDialogInput()
{
    nInputServer* input = nInputServer::Instance();
    auto* own = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    RPG_Agent* own_rpg = own ? own->getAgent() : nullptr;
    if (!input || !input->GetButton("act") || !own_rpg)
        return;
    // The scratch array is a member used again on each press, so the last search's results have to
    // go first.
    m_arr_act_scratch.Reset();
    own->getSpace()->getWorld()->collectAgents(own_rpg->getPosition(), TalkRadius, m_arr_act_scratch, own_rpg);
    for (RPG_Agent* agent : m_arr_act_scratch) {
        ZRV_RPG_Agent* game_agent = ZRV_RPG_Agent::of(agent);
        ZRV_GO_GameObject* object = game_agent ? game_agent->getGameObject() : nullptr;
        if (agent->isCharacter()) {
            auto* character = static_cast<RPG_Character*>(agent);
            // Dialogue comes before trade: a merchant with a dialogue talks and does not open the
            // shop. Either way the first such character ends the search, even if its dialogue
            // fails to start.
            if (character->hasDialog()) {
                startDialog(object, character->getDialog());
                return;
            }
            if (character->isMerchant()) {
                setSpecialAction(S_SHOPPING, nullptr);
                return;
            }
        } else if (isUsePointAt(agent, own_rpg->getPosition())) {
            // a hand that picks, drops or reloads holds the hero: no use and no talk
            if (isAnyHandBusy())
                return;
            // The loop goes on, so one press can run several use points in reach, until a
            // character ends it.
            runFirstCommand(object);
        }
    }
}

bool ZRV_GO_Hero::isAnyHandBusy() const
{
    for (const ZRV_ZorvanHand& hand : m_hands)
        if (hand.isBusy())
            return true;
    return false;
}

bool ZRV_GO_Hero::startDialog(ZRV_GO_GameObject* character, const ZRV_DT_String& dialog)
{
    ZRV_TXT_Server* text = ZRV_TXT_Server::getInstance();
    // Returns before the special action is set, so a dialogue that fails to start leaves the hero
    // free.
    if (!text || !text->playDialog(dialog))
        return false;
    ZRV_TXT_Dialog* playing = text->getPlayingDialog();
    n_assert2(playing->getActorsNumber() == 2, "dialog.getActorsNumber()==2");
    const ZRV_DT_String zorvan("Zorvan");
    playing->setActorObject(zorvan, this);
    // The character takes the part that is not "Zorvan": if actor 0 is "Zorvan" it gets actor 1,
    // otherwise actor 0.
    playing->setActorObject(playing->getActor(playing->getActor(0) == zorvan ? 1 : 0), character);
    setSpecialAction(S_TALKING, nullptr);
    return true;
}
