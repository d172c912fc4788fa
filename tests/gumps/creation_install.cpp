// The creation window tests' install.
#include "creation_install.h"

#include <vector>

#include "assets/legacy/data_file_table.h"
#include "creation_data.h"
#include "edit_list_data.h"
#include "front_end_data.h"
#include "gump_panel_data.h"
#include "interface_data.h"
#include "selection_screen_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace GumpTest {

namespace {

// Builds the art archive and font file that the creation window tests load, gathering every art
// set into one list so that a single archive holds them all; a failed archive write skips the
// fonts and returns false.
bool WriteCreationArt(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddInterfaceGumpArt(gumps);
    SampleData::AddPanelGumpArt(gumps);
    SampleData::AddFrontEndGumpArt(gumps);
    SampleData::AddSelectionScreenGumpArt(gumps);
    SampleData::AddEditListGumpArt(gumps);
    SampleData::AddCreationGumpArt(gumps);
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps) &&
           TestSupport::WriteBytesToFile(folder / "fonts.mul", TestSupport::BuildFontsFile(SampleData::SampleFonts()));
}

}  // namespace

// WriteCreationArt is passed as a callback, which receives the install folder to fill.
bool CreationInstall::Open() { return OpenWith(WriteCreationArt, true); }

}  // namespace GumpTest
