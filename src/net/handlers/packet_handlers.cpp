// The handlers of received packets, registered into the net core's dispatch table at start-up.
#include "net/handlers/packet_handlers.h"

#include "mahjong/mahjong_messages.h"
#include "net/handlers/book_window_handlers.h"
#include "net/handlers/chat_handlers.h"
#include "net/handlers/container_handlers.h"
#include "net/handlers/effect_handlers.h"
#include "net/handlers/general_info_handlers.h"
#include "net/handlers/help_queue_handlers.h"
#include "net/handlers/house_design_handlers.h"
#include "net/handlers/login_handlers.h"
#include "net/handlers/minor_packet_handlers.h"
#include "net/handlers/mobile_handlers.h"
#include "net/handlers/movement_handlers.h"
#include "net/handlers/moving_multi_handlers.h"
#include "net/handlers/notice_handlers.h"
#include "net/handlers/object_state_handlers.h"
#include "net/handlers/play_commands.h"
#include "net/handlers/profile_handlers.h"
#include "net/handlers/property_list_handlers.h"
#include "net/handlers/server_gump_handlers.h"
#include "net/handlers/shard_chat_handlers.h"
#include "net/handlers/sound_handlers.h"
#include "net/handlers/speech_handlers.h"
#include "net/handlers/status_handlers.h"
#include "net/handlers/target_handlers.h"
#include "net/handlers/target_window_handlers.h"
#include "net/handlers/trade_handlers.h"
#include "net/handlers/transfer_log.h"
#include "net/handlers/world_entry_handlers.h"
#include "net/handlers/world_object_handlers.h"
#include "net/packet_dispatch.h"

namespace {

// Ties each packet id to the function that reads it and hands the pairs to the dispatch table. The
// table kHandlers is fixed when building; IdsRiseStrictly walks it then, and the static_assert
// stops the build if the order is broken. At start-up RegisterPacketHandlers goes through the same
// table once and passes each pair to SetPacketHandler. No state that changes is kept here, so
// handling a further packet takes one new row, put where its id falls in the order, and the header
// that declares its handler.
struct PacketHandlerBinding {
    // One byte, so an id runs from 0x00 to 0xFF. A larger constant in a row, such as 0x100, is a
    // narrowing conversion inside braces and does not compile.
    uint8_t id;
    // Only the id has to be unique, not the handler. HandleDevelopmentPacket stands in eight rows
    // (0x3E to 0x40, 0x43 to 0x45, 0x57 and 0x92), and 0xC9 and 0xCA share
    // HandleTripTimeProbePacket. A change to a shared handler therefore reaches all of its ids.
    PacketHandler handler;
};

// The handler of every received id; ids not listed are ignored. 0x33 is handled by the dispatcher itself.
constexpr PacketHandlerBinding kHandlers[] = {
    {0x0B, HandleDamageNumberPacket},
    {0x11, HandleStatusPacket},
    {0x15, HandleFollowStatePacket},
    {0x16, HandleObjectStateFullPacket},
    {0x17, HandleObjectStateChangesPacket},
    {0x1A, HandleWorldItemPacket},
    {0x1B, HandleLoginConfirmPacket},
    {0x1C, HandleAsciiSpeechPacket},
    {0x1D, HandleRemoveObjectPacket},
    {0x20, HandlePlayerUpdatePacket},
    {0x21, HandleMoveRejectedPacket},
    {0x22, HandleMoveAcceptedPacket},
    {0x23, HandleItemFlightPacket},
    {0x24, HandleOpenGumpForObjectPacket},
    {0x25, HandleItemIntoContainerPacket},
    {0x27, HandlePickUpRejectedPacket},
    {0x28, HandleDragEndWithPositionPacket},
    {0x29, HandleDragEndPacket},
    {0x2C, HandleDeathScreenPacket},
    {0x2D, HandleMobileAttributesPacket},
    {0x2E, HandleWornItemPacket},
    {0x2F, HandleCombatNoticePacket},
    {0x30, HandleAttackTargetPacket},
    {0x31, HandleFollowersListPacket},
    {0x38, HandlePathToLocationPacket},
    {0x39, HandleGroupNoticePacket},
    {0x3A, HandleSkillsPacket},
    {0x3B, HandleBuyReplyPacket},
    {0x3C, HandleContainerContentsPacket},
    {0x3E, HandleDevelopmentPacket},
    {0x3F, HandleDevelopmentPacket},
    {0x40, HandleDevelopmentPacket},
    {0x41, HandleTileDataUpdatePacket},
    {0x42, HandleArtPatchPacket},
    {0x43, HandleDevelopmentPacket},
    {0x44, HandleDevelopmentPacket},
    {0x45, HandleDevelopmentPacket},
    {0x4E, HandlePersonalLightPacket},
    {0x4F, HandleGlobalLightPacket},
    {0x53, HandleGameLoginErrorPacket},
    {0x54, HandleSoundPacket},
    {0x55, HandleWorldEntryCompletePacket},
    {0x56, HandleMapPinPacket},
    {0x57, HandleDevelopmentPacket},
    {0x5B, HandleTimeOfDayPacket},
    {0x65, HandleWeatherPacket},
    {0x66, HandleBookPagesPacket},
    {0x69, HandleInformationPacket},
    {0x6A, HandleTwoBytePacket},
    {0x6C, HandleTargetCursorPacket},
    {0x6D, HandleMusicPacket},
    {0x6E, HandleMobileAnimationPacket},
    {0x6F, HandleSecureTrade},
    {0x70, HandleEffectPacket},
    {0x71, HandleBulletinBoardPacket},
    {0x72, HandleWarModePacket},
    {0x73, HandleKeepAlivePacket},
    {0x74, HandleVendorPricesPacket},
    {0x76, HandleFacetChangePacket},
    {0x77, HandleMobileMovingPacket},
    {0x78, HandleMobileIncomingOldPacket},
    {0x7B, HandleEffectSequencePacket},
    {0x7C, HandlePickMenuPacket},
    {0x81, HandleOldCharacterListPacket},
    {0x82, HandleLoginDeniedPacket},
    {0x85, HandleDeleteRefusedPacket},
    {0x86, HandleCharacterListAfterDeletionPacket},
    {0x88, HandlePaperdollPacket},
    {0x89, HandleCorpseEquipmentPacket},
    {0x8B, HandleSignPacket},
    {0x8C, HandleRelayToGameServerPacket},
    {0x90, HandleCourseMapPacket},
    {0x92, HandleDevelopmentPacket},
    {0x93, HandleBookHeaderPacket},
    {0x94, HandleIndexedRecordWritePacket},
    {0x95, HandleDyeWindowPacket},
    {0x97, HandleServerStepPacket},
    {0x98, HandleNameAnswerPacket},
    {0x99, HandleMultiPlacementCursorPacket},
    {0x9A, HandlePromptPacket},
    {0x9E, HandleSellListPacket},
    {0xA1, HandleHitsUpdatePacket},
    {0xA2, HandleManaUpdatePacket},
    {0xA3, HandleStaminaUpdatePacket},
    {0xA5, HandleOpenWebPagePacket},
    {0xA6, HandleTipOrNoticePacket},
    {0xA8, HandleShardListPacket},
    {0xA9, HandleCharacterListPacket},
    {0xAA, HandleCurrentCombatantPacket},
    {0xAB, HandleTextEntryRequestPacket},
    {0xAE, HandleUnicodeSpeechPacket},
    {0xAF, HandleDeathPacket},
    {0xB0, HandleServerGumpPacket},
    {0xB2, HandleChatMessagePacket},
    {0xB3, HandleChatTextPacket},
    {0xB4, HandleObjectListPlacementCursorPacket},
    {0xB5, HandleChatNamePacket},
    {0xB7, HandleObjectHelpTextPacket},
    {0xB8, HandleProfilePacket},
    {0xB9, HandleFeatureFlagsPacket},
    {0xBA, HandlePointerArrowPacket},
    {0xBB, HandleTwoWordPacket},
    {0xBC, HandleSeasonPacket},
    {0xBD, HandleClientVersionRequestPacket},
    {0xBE, HandleVersionCheckPacket},
    {0xBF, HandleGeneralInformation},
    {0xC0, HandleHuedEffectPacket},
    {0xC1, HandleLocalisedMessagePacket},
    {0xC2, HandleUnicodePromptPacket},
    {0xC3, HandleQueuePagePacket},
    {0xC4, HandleMarkedMobilePacket},
    {0xC6, HandleEnableMapBlockReportsPacket},
    {0xC7, HandleParticleEffectPacket},
    {0xC8, HandleUpdateRangePacket},
    {0xC9, HandleTripTimeProbePacket},
    {0xCA, HandleTripTimeProbePacket},
    {0xCB, HandleQueueCountPacket},
    {0xCC, HandleLocalisedMessageAffixPacket},
    {0xCD, HandleNoEffectPacket},
    {0xD0, HandleServerSettingsFilePacket},
    {0xD1, HandleLogoutConfirmationPacket},
    {0xD2, HandleObjectUpdatePacket},
    {0xD3, HandleMobileIncomingPacket},
    {0xD4, HandleBookHeaderLengthPrefixedPacket},
    {0xD6, HandleObjectPropertyListPacket},
    {0xD8, HandleHouseDesignPacket},
    {0xDA, HandleMahjongMessage},
    {0xDB, HandleTransferLogPacket},
    {0xDC, HandlePropertyListRevisionPacket},
    {0xDD, HandleCompressedServerGumpPacket},
    {0xDE, HandleHostilesListPacket},
    {0xDF, HandleBuffPacket},
    {0xE2, HandleTypedMobileAnimationPacket},
    {0xE5, HandleOverviewMapLabelPacket},
    {0xE6, HandleRemoveOverviewMapLabelPacket},
    {0xE7, HandleIgnoredE7Packet},
    {0xE9, HandleIgnoredE9Packet},
    {0xEA, HandleIgnoredEAPacket},
    {0xF2, HandleClockSynchronisationPacket},
    {0xF3, HandleWorldObjectPacket},
    {0xF5, HandleCourseMapWithFacetPacket},
    {0xF6, HandleMovingMultiPacket},
    {0xF7, HandleWorldObjectBatchPacket},
    {0xF9, HandleShardChatPacket},
};

// Each id has one handler: the list runs in rising id order, so an id listed twice fails the build.
constexpr bool IdsRiseStrictly() {
    // Starts at 1 because each row is compared with the one before it. The row count comes from
    // the array's own size, so a new row is checked without a number to keep in step.
    for (size_t i = 1; i < sizeof(kHandlers) / sizeof(kHandlers[0]); ++i) {
        // Equal ids must fail as well as falling ones, hence <= and not <. The rows 0x16, 0x17,
        // 0x1A pass; a second 0x17 after the first fails because 0x17 <= 0x17. Comparing
        // neighbours is enough: a repeat further down, as in 0x16, 0x17, 0x16, needs a fall
        // somewhere on the way, and here 0x16 <= 0x17 catches it.
        if (kHandlers[i].id <= kHandlers[i - 1].id) return false;
    }
    // Reached only when every neighbouring pair rises, which means that no two rows of the whole
    // table share an id.
    return true;
}
// Evaluated by the compiler, so the check costs nothing at run time. A row added at the end out of
// habit, say 0x32 after 0xF9, stops the build with this text and has to move to its place.
static_assert(IdsRiseStrictly(), "each packet id has one handler, listed in rising id order");

}  // namespace

// Sets only the ids in the table and clears nothing first, so a handler set elsewhere for an id
// not listed here is not touched by this call.
void RegisterPacketHandlers() {
    // Because no id repeats, no row can replace the handler of an earlier one, and the order of
    // these calls does not affect the result.
    for (const PacketHandlerBinding& binding : kHandlers) SetPacketHandler(binding.id, binding.handler);
}
