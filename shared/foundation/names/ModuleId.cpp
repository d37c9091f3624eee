// Printed names of the module ids.
#include "shared/foundation/names/ModuleId.h"

std::string GetModuleName(std::uint32_t id)
{
    switch (static_cast<TModuleId>(id))
    {
    case TModuleId::ColourManager: return "ColourManager";
    case TModuleId::ColourLibrary: return "ColourLibrary";
    case TModuleId::Colour: return "Colour";
    case TModuleId::PersManager: return "PersManager";
    case TModuleId::PersManufacturer: return "PersManufacturer";
    case TModuleId::FileBrowser: return "FileBrowser";
    case TModuleId::PersModel: return "PersModel";
    case TModuleId::PersMode: return "PersMode";
    case TModuleId::PersModelWheel: return "PersModelWheel";
    case TModuleId::PersModelSlot: return "PersModelSlot";
    case TModuleId::PersModeWheel: return "PersModeWheel";
    case TModuleId::PersModeSlot: return "PersModeSlot";
    case TModuleId::PersModelSub: return "PersModelSub";
    case TModuleId::PersModelSubWheel: return "PersModelSubWheel";
    case TModuleId::PersModelSubSlot: return "PersModelSubSlot";
    case TModuleId::PersChange: return "PersChange";
    case TModuleId::PersModeSub: return "PersModeSub";
    case TModuleId::PersModeSubWheel: return "PersModeSubWheel";
    case TModuleId::PersModeSubSlot: return "PersModeSubSlot";
    case TModuleId::FixtureManager: return "FixtureManager";
    case TModuleId::Fixture: return "Fixture";
    case TModuleId::FixtureSub: return "FixtureSub";
    case TModuleId::PersModelRange: return "PersModelRange";
    case TModuleId::PersModeRange: return "PersModeRange";
    case TModuleId::PersModelSubRange: return "PersModelSubRange";
    case TModuleId::PersModeSubRange: return "PersModeSubRange";
    case TModuleId::PersModelSlotRange: return "PersModelSlotRange";
    case TModuleId::PersModeSlotRange: return "PersModeSlotRange";
    case TModuleId::PersModelSubSlotRange: return "PersModelSubSlotRange";
    case TModuleId::PersModeSubSlotRange: return "PersModeSubSlotRange";
    case TModuleId::PersModelSlotColour: return "PersModelSlotColour";
    case TModuleId::PersModeSlotColour: return "PersModeSlotColour";
    case TModuleId::PersModelSubSlotColour: return "PersModelSubSlotColour";
    case TModuleId::PersModeSubSlotColour: return "PersModeSubSlotColour";
    case TModuleId::BootManager: return "BootManager";
    case TModuleId::BootItem: return "BootItem";
    case TModuleId::FileManager: return "FileManager";
    case TModuleId::File: return "File";
    case TModuleId::UniverseManager: return "UniverseManager";
    case TModuleId::Universe: return "Universe";
    case TModuleId::GroupManager: return "GroupManager";
    case TModuleId::Group: return "Group";
    case TModuleId::GroupMember: return "GroupMember";
    case TModuleId::DeviceManager: return "DeviceManager";
    case TModuleId::Device: return "Device";
    case TModuleId::CueListManager: return "CueListManager";
    case TModuleId::CueList: return "CueList";
    case TModuleId::Cue: return "Cue";
    case TModuleId::CueTarget: return "CueTarget";
    case TModuleId::CueStream: return "CueStream";
    case TModuleId::CueChange: return "CueChange";
    case TModuleId::CueListGlobal: return "CueListGlobal";
    case TModuleId::CueGlobal: return "CueGlobal";
    case TModuleId::CueTargetGlobal: return "CueTargetGlobal";
    case TModuleId::CueStreamGlobal: return "CueStreamGlobal";
    case TModuleId::CueChangeGlobal: return "CueChangeGlobal";
    case TModuleId::Programmer: return "Programmer";
    case TModuleId::ProgrammerStream: return "ProgrammerStream";
    case TModuleId::ProgrammerChange: return "ProgrammerChange";
    case TModuleId::PlaybackManager: return "PlaybackManager";
    case TModuleId::Options: return "Options";
    case TModuleId::PlaybackFader: return "PlaybackFader";
    case TModuleId::PlaybackButton: return "PlaybackButton";
    case TModuleId::PlaybackGlobal: return "PlaybackGlobal";
    case TModuleId::BeatSynthesiser: return "BeatSynthesiser";
    case TModuleId::MidiManager: return "MidiManager";
    case TModuleId::MidiInput: return "MidiInput";
    case TModuleId::MidiOutput: return "MidiOutput";
    case TModuleId::MidiMap: return "MidiMap";
    case TModuleId::Engine: return "Engine";
    case TModuleId::SelectionFixture: return "SelectionFixture";
    case TModuleId::SelectionFixtureItem: return "SelectionFixtureItem";
    case TModuleId::TreskClient: return "TreskClient";
    case TModuleId::TreskChange: return "TreskChange";
    case TModuleId::StackListManager: return "StackListManager";
    case TModuleId::StackList: return "StackList";
    case TModuleId::Stack: return "Stack";
    case TModuleId::StackItem: return "StackItem";
    case TModuleId::ClientManager: return "ClientManager";
    case TModuleId::Client: return "Client";
    case TModuleId::ScanManager: return "ScanManager";
    case TModuleId::Scan: return "Scan";
    case TModuleId::Communicator: return "Communicator";
    case TModuleId::SlaveManager: return "SlaveManager";
    case TModuleId::Slave: return "Slave";
    case TModuleId::Master: return "Master";
    case TModuleId::PodManager: return "PodManager";
    case TModuleId::Pod: return "Pod";
    case TModuleId::UploadManager: return "UploadManager";
    case TModuleId::Unknown: return "Unknown";
    default:
        break;
    }
    return std::string();
}
