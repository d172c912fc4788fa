// The sample install of the creation window tests: the interface, panel, selection, edit-list, front-end and
// creation arts, the sample fonts and the localised texts.
#pragma once

#include "gump_fixture.h"

namespace GumpTest {

class CreationInstall : public SharedInstall {
public:
    static bool Open();
};

}  // namespace GumpTest
