// The VST3 through its own entry point, as a host on the VST3 interfaces reaches it: the
// module's GetPluginFactory, the component and the controller it makes, and every interface
// asked of them. COM identity holds (FUnknown and IComponent asked of any of the
// component's interfaces are the pointers the factory handed out), a damaged or deeply
// nested state set through any of them changes nothing, and MIDI controller assignments
// asked past the table answer "no mapping".
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoVst3Module.h"

#include <vector>

using namespace Steinberg;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Each interface the host asks of an object, as an FUnknown pointer, by name.
struct NamedInterface
{
    const char* name;
    const FUID& iid;
};

const NamedInterface componentInterfaces[] = {
    { "FUnknown", FUnknown::iid }, { "IPluginBase", IPluginBase::iid }, { "IComponent", Vst::IComponent::iid },
    { "IAudioProcessor", Vst::IAudioProcessor::iid }, { "IUnitInfo", Vst::IUnitInfo::iid },
    { "IConnectionPoint", Vst::IConnectionPoint::iid }, { "IProcessContextRequirements", Vst::IProcessContextRequirements::iid },
};

const NamedInterface controllerInterfaces[] = {
    { "FUnknown", FUnknown::iid }, { "IPluginBase", IPluginBase::iid }, { "IEditController", Vst::IEditController::iid },
    { "IEditController2", Vst::IEditController2::iid }, { "IMidiMapping", Vst::IMidiMapping::iid },
    { "IUnitInfo", Vst::IUnitInfo::iid }, { "IConnectionPoint", Vst::IConnectionPoint::iid },
    { "IInfoListener", Vst::ChannelContext::IInfoListener::iid },
};

// Asked of every one of the object's interfaces, FUnknown and the interface the factory
// handed out are the very pointers the factory's gave.
template <std::size_t n>
void expectOneIdentity (FUnknown* handedOut, const FUID& handedOutIid, const NamedInterface (&interfaces)[n])
{
    KoAsked<FUnknown> identity (handedOut, FUnknown::iid);
    ASSERT_NE (identity.pointer, nullptr);

    for (const auto& from : interfaces)
    {
        KoAsked<FUnknown> start (handedOut, from.iid);
        ASSERT_NE (start.pointer, nullptr) << from.name;

        for (const auto& asked : interfaces)
        {
            KoAsked<FUnknown> reached (start.pointer, asked.iid);
            EXPECT_NE (reached.pointer, nullptr) << asked.name << " asked of " << from.name;
        }

        KoAsked<FUnknown> unknown (start.pointer, FUnknown::iid);
        KoAsked<FUnknown> same (start.pointer, handedOutIid);
        EXPECT_EQ (unknown.pointer, identity.pointer) << "FUnknown asked of " << from.name;
        EXPECT_EQ (same.pointer, handedOut) << "the factory's interface asked of " << from.name;
    }
}

Bytes stateOf (Vst::IComponent& component)
{
    MemoryStream stream;
    EXPECT_EQ (component.getState (&stream), kResultOk);
    const auto* data = reinterpret_cast<const std::uint8_t*> (stream.getData());
    return { data, data + stream.getSize() };
}

tresult setState (Vst::IComponent& component, Bytes bytes)
{
    MemoryStream stream (bytes.data(), (TSize) bytes.size());
    return component.setState (&stream);
}

void appendLittleEndian64 (Bytes& bytes, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back ((std::uint8_t) (value >> (8 * i)));
}

// The plug-in's data followed by the framework's trailer around these value-tree bytes (its
// "JUCEPrivateData" marker last), as the VST3 reads a state that is no VST 2 bank.
Bytes withTrailer (Bytes data, const Bytes& tree)
{
    appendLittleEndian64 (data, 0);
    data.insert (data.end(), tree.begin(), tree.end());
    appendLittleEndian64 (data, tree.size());

    for (const char* c = "JUCEPrivateData"; *c != 0; ++c)
        data.push_back ((std::uint8_t) *c);

    return data;
}

// A value tree nested this deep: each level a type "x", no properties, one child.
Bytes nestedTree (int depth)
{
    Bytes tree;

    for (int level = 0; level < depth; ++level)
        tree.insert (tree.end(), { 'x', 0, 0, 1, 1 });

    tree.insert (tree.end(), { 'x', 0, 0, 0 });
    return tree;
}

// The plug-in's chunk inside the VST3's own state: a "VstW" header of 16 bytes, then the
// bank record whose chunk size sits at 156 and chunk at 160; the framework's trailer of 60
// bytes ends the chunk.
Bytes chunkOf (const Bytes& state)
{
    constexpr std::size_t bank = 16, trailer = 60;

    if (state.size() < bank + 160 + trailer)
        return {};

    return { state.begin() + (long) (bank + 160), state.end() - (long) trailer };
}

} // namespace

TEST (Vst3ThroughEntry, EveryInterfaceLeadsToTheObjectsTheFactoryHandedOut)
{
    KoVst3Instance instance;
    ASSERT_NE (instance.component, nullptr);
    ASSERT_NE (instance.controller, nullptr);

    expectOneIdentity (instance.component, Vst::IComponent::iid, componentInterfaces);
    expectOneIdentity (instance.controller, Vst::IEditController::iid, controllerInterfaces);

    // The two connected, as a host connects them, through the interfaces handed out: the
    // controller then lists the processor's parameters.
    KoAsked<Vst::IConnectionPoint> componentPoint (instance.component, Vst::IConnectionPoint::iid);
    KoAsked<Vst::IConnectionPoint> controllerPoint (instance.controller, Vst::IConnectionPoint::iid);
    ASSERT_EQ (componentPoint->connect (controllerPoint.pointer), kResultTrue);
    ASSERT_EQ (controllerPoint->connect (componentPoint.pointer), kResultTrue);
    EXPECT_GT (instance.controller->getParameterCount(), 265);

    componentPoint->disconnect (controllerPoint.pointer);
    controllerPoint->disconnect (componentPoint.pointer);
}

// Damaged states and a trailer nested 60,000 deep (300 KB), set through the IComponent asked
// of the IAudioProcessor, and through the one the factory handed out: each is refused, and
// the state stays as it was. A trailer as the framework writes it is taken.
TEST (Vst3ThroughEntry, DamagedAndDeepStatesThroughEveryWayInChangeNothing)
{
    KoVst3Instance instance;
    ASSERT_NE (instance.component, nullptr);

    KoAsked<Vst::IAudioProcessor> processor (instance.component, Vst::IAudioProcessor::iid);
    ASSERT_NE (processor.pointer, nullptr);
    KoAsked<Vst::IComponent> reached (processor.pointer, Vst::IComponent::iid);
    ASSERT_NE (reached.pointer, nullptr);

    const auto good = stateOf (*instance.component);
    const auto chunk = chunkOf (good);
    ASSERT_FALSE (chunk.empty());

    auto headerPastTheEnd = good;
    headerPastTheEnd[4] = 0x7f;

    auto trailerPastTheEnd = good;
    trailerPastTheEnd[good.size() - 17] = 0x7f;

    const std::pair<const char*, Bytes> refused[] = {
        { "header length past the end", headerPastTheEnd },
        { "the trailer's size past the end", trailerPastTheEnd },
        { "a trailer nested 60,000 deep", withTrailer (chunk, nestedTree (60000)) },
        { "a trailer nested 3 deep", withTrailer (chunk, nestedTree (3)) },
    };

    for (auto* component : { reached.pointer, instance.component })
    {
        for (const auto& [what, bytes] : refused)
        {
            SCOPED_TRACE (what);
            EXPECT_EQ (setState (*component, bytes), kResultFalse);
            EXPECT_EQ (stateOf (*component), good);
        }
    }

    // The framework's trailers: an empty one, and the one it writes (bypass off, and on).
    const Bytes bypass { 'J', 'U', 'C', 'E', 'P', 'r', 'i', 'v', 'a', 't', 'e', 'D', 'a', 't', 'a', 0,
                         1, 1, 'B', 'y', 'p', 'a', 's', 's', 0, 1, 1, 3, 0 };
    auto bypassOn = bypass;
    bypassOn[bypass.size() - 2] = 2;

    EXPECT_EQ (setState (*reached.pointer, withTrailer (chunk, {})), kResultTrue);
    EXPECT_EQ (stateOf (*instance.component), good);
    EXPECT_EQ (setState (*reached.pointer, withTrailer (chunk, bypassOn)), kResultTrue);
    EXPECT_NE (stateOf (*instance.component), good);
    EXPECT_EQ (setState (*reached.pointer, withTrailer (chunk, bypass)), kResultTrue);
    EXPECT_EQ (stateOf (*instance.component), good);
}

// The controller's MIDI mapping: controllers 0 to 129 (128 aftertouch, 129 pitch bend) of
// the 16 channels are mapped; program change (130), the controllers past it and numbers
// below 0 have no mapping, and neither have channels past 15.
TEST (Vst3ThroughEntry, MidiControllersPastTheTableHaveNoMapping)
{
    KoVst3Instance instance;
    ASSERT_NE (instance.controller, nullptr);

    KoAsked<Vst::IMidiMapping> mapping (instance.controller, Vst::IMidiMapping::iid);
    ASSERT_NE (mapping.pointer, nullptr);

    for (int16 channel = 0; channel < 16; ++channel)
    {
        SCOPED_TRACE (channel);
        Vst::ParamID id = 0;
        EXPECT_EQ (mapping->getMidiControllerAssignment (0, channel, 0, id), kResultTrue);
        EXPECT_EQ (mapping->getMidiControllerAssignment (0, channel, Vst::kPitchBend, id), kResultTrue);

        for (Vst::CtrlNumber controller : { (int) Vst::kCtrlProgramChange, (int) Vst::kCtrlPolyPressure, 131, 200, 1000, 32767, -1, -32768 })
        {
            id = 12345;
            EXPECT_EQ (mapping->getMidiControllerAssignment (0, channel, controller, id), kResultFalse) << controller;
        }
    }

    Vst::ParamID id = 0;

    for (int16 channel : { 16, 17, 255, -1 })
        EXPECT_EQ (mapping->getMidiControllerAssignment (0, channel, 7, id), kResultFalse) << channel;
}
