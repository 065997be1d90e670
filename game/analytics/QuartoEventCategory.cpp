/*
 * Defines the shared category objects, each built from the text that ToString later returns. They
 * are constructed at run time during static initialisation, from top to bottom here but in no
 * fixed order against other source files, so another file's static initialiser must not count on
 * them being ready.
 */
#include "game/analytics/QuartoEventCategory.h"

const QuartoEventCategory QuartoEventCategory::MESSAGE_PROMPTS("message_prompts");
const QuartoEventCategory QuartoEventCategory::ITEM_PURCHASED("item_purchased");
const QuartoEventCategory QuartoEventCategory::ITEM_EQUIPPED("item_equipped");
const QuartoEventCategory QuartoEventCategory::ITEM_COLLECTED("item_collected");
const QuartoEventCategory QuartoEventCategory::MODE_SELECTED("mode_selected");
const QuartoEventCategory QuartoEventCategory::MISSION_PROMPTED("mission_prompted");
const QuartoEventCategory QuartoEventCategory::MISSION_PROMPT_ACCEPTED("mission_prompt_accepted");
const QuartoEventCategory QuartoEventCategory::MISSION_PROMPT_DECLINED("mission_prompt_declined");
const QuartoEventCategory QuartoEventCategory::MISSION_START("mission_start");
const QuartoEventCategory QuartoEventCategory::MISSION_COMPLETE("mission_complete");
const QuartoEventCategory QuartoEventCategory::MISSION_FAILED("mission_failed");
const QuartoEventCategory QuartoEventCategory::MISSION_FAILED_REASON("mission_failed_reason");
const QuartoEventCategory QuartoEventCategory::BUTTON_IMPRESSION("button_impression");
const QuartoEventCategory QuartoEventCategory::BUTTON_CLICK("button_click");
// The text equals FirebaseDefaultEvents::LEVEL_UP, so the two cannot be told apart once they are
// plain strings.
const QuartoEventCategory QuartoEventCategory::LEVEL_UP("level_up");
const QuartoEventCategory QuartoEventCategory::REFERRAL_SHARE("referral_share");

// This text and the five below are repeated as literals in AnalyticsKeys; change both together, or
// the object and its plain text will name different events.
const QuartoEventCategory QuartoEventCategory::QuartoScripts::APP_STORE("app_store");
const QuartoEventCategory QuartoEventCategory::QuartoScripts::ADMOB_TTL("admob_ttl");
const QuartoEventCategory QuartoEventCategory::QuartoScripts::ADMOB_ERROR("admob_error");
const QuartoEventCategory QuartoEventCategory::QuartoScripts::IAS_CLICK("ias_click");
const QuartoEventCategory QuartoEventCategory::QuartoScripts::LOW_MEMORY_WARNING(
    "low_memory_warning");
const QuartoEventCategory QuartoEventCategory::QuartoScripts::PERSONALISATION_AUTH_FLOW(
    "personalisation_auth_flow");
