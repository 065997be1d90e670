/*
 * Gives event names two forms: objects of a small wrapper class, for code that wants a typed
 * category, and plain character constants, for code that wants text. The objects are only declared
 * here and get their texts in the source file, while the plain constants carry their values on the
 * spot. Nested classes serve purely as name scopes and hold no data. ToString leads from the typed
 * form back to text.
 */
#pragma once
// The analytics event categories shared by every part of the game.
#include <string>

class QuartoEventCategory {
public:
    // Explicit, so a bare string never turns into a category unnoticed. The text is taken by value
    // and moved in; it is not checked for length, characters or emptiness.
    explicit QuartoEventCategory(std::string category) : _category(std::move(category)) {}
    // Returns a reference into the object, so it must not outlive a temporary category; copy the
    // string if it has to be kept.
    const std::string& ToString() const { return _category; }

    // A class cannot hold complete objects of its own type while it is still being defined, so
    // these are declarations, and each new one also needs a definition in the source file or
    // linking fails.
    static const QuartoEventCategory MESSAGE_PROMPTS;
    static const QuartoEventCategory ITEM_PURCHASED;
    static const QuartoEventCategory ITEM_EQUIPPED;
    static const QuartoEventCategory ITEM_COLLECTED;
    static const QuartoEventCategory MODE_SELECTED;
    static const QuartoEventCategory MISSION_PROMPTED;
    static const QuartoEventCategory MISSION_PROMPT_ACCEPTED;
    static const QuartoEventCategory MISSION_PROMPT_DECLINED;
    static const QuartoEventCategory MISSION_START;
    static const QuartoEventCategory MISSION_COMPLETE;
    static const QuartoEventCategory MISSION_FAILED;
    static const QuartoEventCategory MISSION_FAILED_REASON;
    static const QuartoEventCategory BUTTON_IMPRESSION;
    static const QuartoEventCategory BUTTON_CLICK;
    static const QuartoEventCategory LEVEL_UP;
    static const QuartoEventCategory REFERRAL_SHARE;

    // The categories of the publisher's own components.
    class QuartoScripts {
    public:
        // Same name as the constant in AnalyticsKeys but a different type: this is a category
        // object, that one a character pointer.
        static const QuartoEventCategory APP_STORE;
        static const QuartoEventCategory ADMOB_TTL;
        static const QuartoEventCategory ADMOB_ERROR;
        static const QuartoEventCategory IAS_CLICK;
        static const QuartoEventCategory LOW_MEMORY_WARNING;
        static const QuartoEventCategory PERSONALISATION_AUTH_FLOW;
    };

    // The same categories as plain texts.
    class AnalyticsKeys {
    public:
        // Compile-time constants need no separate definition and are usable even during static
        // initialisation, when the category objects may not exist yet.
        static constexpr const char* APP_STORE = "app_store";
        static constexpr const char* ADMOB_TTL = "admob_ttl";
        static constexpr const char* ADMOB_ERROR = "admob_error";
        static constexpr const char* IAS_CLICK = "ias_click";
        static constexpr const char* LOW_MEMORY_WARNING = "low_memory_warning";
        static constexpr const char* PERSONALISATION_AUTH_FLOW = "personalisation_auth_flow";
    };

    // The analytics service's recommended event names.
    class FirebaseDefaultEvents {
    public:
        // These names have no object counterparts here; wrap one in the constructor where a
        // QuartoEventCategory is required.
        static constexpr const char* ADD_PAYMENT_INFO = "add_payment_info";
        static constexpr const char* ADD_SHIPPING_INFO = "add_shipping_info";
        static constexpr const char* ADD_TO_CART = "add_to_cart";
        static constexpr const char* ADD_TO_WISHLIST = "add_to_wishlist";
        static constexpr const char* AD_IMPRESSION = "ad_impression";
        static constexpr const char* APP_OPEN = "app_open";
        static constexpr const char* BEGIN_CHECKOUT = "begin_checkout";
        static constexpr const char* CAMPAIGN_DETAILS = "campaign_details";
        static constexpr const char* EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
        static constexpr const char* GENERATE_LEAD = "generate_lead";
        static constexpr const char* JOIN_GROUP = "join_group";
        static constexpr const char* LEVEL_END = "level_end";
        static constexpr const char* LEVEL_START = "level_start";
        static constexpr const char* LEVEL_UP = "level_up";
        static constexpr const char* LOGIN = "login";
        static constexpr const char* POST_SCORE = "post_score";
        static constexpr const char* PURCHASE = "purchase";
        static constexpr const char* REFUND = "refund";
        static constexpr const char* REMOVE_FROM_CART = "remove_from_cart";
        static constexpr const char* SCREEN_VIEW = "screen_view";
        static constexpr const char* SEARCH = "search";
        static constexpr const char* SELECT_CONTENT = "select_content";
        static constexpr const char* SELECT_PROMOTION = "select_promotion";
        static constexpr const char* SHARE = "share";
        static constexpr const char* SIGN_UP = "sign_up";
        static constexpr const char* SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
        static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
        static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
        static constexpr const char* UNLOCK_ACHIEVEMENT = "unlock_achievement";
        static constexpr const char* VIEW_CART = "view_cart";
        static constexpr const char* VIEW_ITEM = "view_item";
        static constexpr const char* VIEW_ITEM_LIST = "view_item_list";
        static constexpr const char* VIEW_PROMOTION = "view_promotion";
        static constexpr const char* VIEW_SEARCH_RESULTS = "view_search_results";
    };

private:
    // Set by the constructor and changed by no method; the shared instances are const, so their
    // texts stay fixed.
    std::string _category;
};
