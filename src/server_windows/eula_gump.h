// CEULAGump, the agreement window shown before the shard list: the agreement text and its note in two HTML
// boxes, a check box, and the accept and back buttons.
#pragma once

#include <cstdint>
#include <string>

#include "server_windows/generic_gump.h"

class CButtonGump;

// A 640 x 480 window at (0, 0) made by the front end's login flow (frontend/agreement_flow.h), which
// registers and attaches it. It holds the keyboard focus while it lives and takes no keys; its surface is
// drawn once. Accept starts disabled and is enabled exactly while the check box is on. The buttons hand
// their acts to the front end through the server windows' boundary (accept, back), and the destructor tells
// the front end that the window is gone. Main thread only.
class CEULAGump : public GenericGump {
public:
    /// The country of the user's locale picks the short or the long form of the text.
    CEULAGump();
    ~CEULAGump() override;

    /// `CEULAGump::UpdateAcceptButton`: accept disabled exactly while the check box is off.
    void UpdateAcceptButton();

    /// Within (surface width + 200) x (surface height + 150) of the corner.
    bool HitTest(int px, int py) override;
    /// Presses do nothing; a release (left or right) only lets go of the pointer; keys do nothing.
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnKey(uint32_t code) override;

    CButtonGump* acceptButton = nullptr;
    CButtonGump* backButton = nullptr;
    CButtonGump* checkBox = nullptr;
    /// Whether the short form was chosen.
    bool shortForm = false;
    /// The flag that would let a right click close the window: always 0.
    int32_t rightClickCloses = 0;

    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 480;
};

/// The two-letter territory of a locale name ("fr_FR.UTF-8" gives "FR"), upper case; empty when the name has
/// none ("C", "POSIX", "fr").
std::string LocaleTerritory(const std::string& locale);
/// True when the two-letter code is one of the 28 countries for which the short form of the agreement
/// applies.
bool IsShortAgreementCountry(const std::string& code);
/// The agreement's text for a form: the localised parts joined.
std::u16string AgreementText(bool shortForm);
/// The note under it.
std::u16string AgreementNote(bool shortForm);

/// `OnAgreementCheck`: the check box's act on its window (`CEULAGump::UpdateAcceptButton`).
void OnAgreementCheck(CGump* window);

/// A new agreement window (not attached): what the front end's flow makes.
CGump* CreateEULAGump();
