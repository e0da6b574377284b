/*
 * Loads one plug-in from a bundle through lilv and runs it with events built by hand as LV2 atoms.
 * The constructor sets up the host features, finds and instantiates the plug-in, connects its
 * event and control ports and activates it; if a step fails, it leaves a load error and no
 * instance. The send methods queue finished atoms, and the next process call writes them into the
 * input sequence, connects the audio and runs the plug-in. Host, forge and plug-in share one table
 * of URIs, so a URID means the same to all of them.
 */
#include "LilvHost.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
    // Comfortably above the rsz:minimumSize that JUCE's wrapper asks for its event ports.
    constexpr size_t sequenceCapacity = 16384;
    constexpr size_t objectCapacity = 512;

    const char* const audioInputs[] { "audio_in_1", "audio_in_2" };
    const char* const audioOutputs[] { "audio_out_1", "audio_out_2" };

    void forgeNumber (LV2_Atom_Forge& forge, const AtomNumber& number)
    {
        // The casts fit the value to the chosen type, so 3.7 sent as an integer arrives as 3.
        switch (number.type)
        {
            case AtomNumber::Type::integer:         lv2_atom_forge_int (&forge, (int32_t) number.value); break;
            case AtomNumber::Type::longInteger:     lv2_atom_forge_long (&forge, (int64_t) number.value); break;
            case AtomNumber::Type::single:          lv2_atom_forge_float (&forge, (float) number.value); break;
            case AtomNumber::Type::doublePrecision: lv2_atom_forge_double (&forge, number.value); break;
        }
    }

    /** An atom object of the given type whose properties the function writes. */
    std::vector<uint8_t> forgeObject (LV2_URID_Map& map, const char* type,
                                      const std::function<void (LV2_Atom_Forge&)>& writeProperties)
    {
        // The object has to fit in this fixed buffer, properties included, because the forge
        // writes into it without growing it.
        std::vector<uint8_t> buffer (objectCapacity);
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &map);
        lv2_atom_forge_set_buffer (&forge, buffer.data(), buffer.size());

        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object (&forge, &object, 0, map.map (map.handle, type));
        writeProperties (forge);
        // Ends the object, so that later writes would no longer count towards its size.
        lv2_atom_forge_pop (&forge, &object);

        const auto* atom = reinterpret_cast<const LV2_Atom*> (buffer.data());
        // The atom's size leaves out its own 8-byte header. A patch:Set with a URID and a float
        // has size 56, so 64 bytes are kept.
        buffer.resize (sizeof (LV2_Atom) + atom->size);
        return buffer;
    }
}

LilvHost::LilvHost (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlockSize)
    : maxBlockLength (maxBlockSize),
      inputSequence (sequenceCapacity),
      outputSequence (sequenceCapacity)
{
    // The option points at the member maxBlockLength, which therefore has to live as long as the
    // instance. The zeroed entry marks the end of the array.
    options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    featureData = { { LV2_URID__map, &mapFeatureData },
                    { LV2_URID__unmap, &unmapFeatureData },
                    { LV2_OPTIONS__options, options.data() },
                    { LV2_BUF_SIZE__boundedBlockLength, nullptr } };

    // These are pointers into featureData, which in turn points into options, so neither vector
    // may grow or be reassigned from here on.
    for (const auto& feature : featureData)
        features.push_back (&feature);

    // LV2 feature arrays end with a null pointer.
    features.push_back (nullptr);

    world = lilv_world_new();
    // Lilv expects a bundle's URI to end with a slash, which the full path name lacks.
    auto* bundleUri = lilv_new_file_uri (world, nullptr, (bundle.getFullPathName() + "/").toRawUTF8());
    lilv_world_load_bundle (world, bundleUri);
    lilv_node_free (bundleUri);

    auto* uri = lilv_new_uri (world, pluginUri);
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);

    // The destructor still runs after this early return and frees the world, as the constructor
    // itself completes.
    if (plugin == nullptr)
    {
        loadError = std::string ("No plug-in ") + pluginUri + " in " + bundle.getFullPathName().toStdString();
        return;
    }

    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());

    if (instance == nullptr)
    {
        loadError = "The plug-in could not be instantiated";
        return;
    }

    // The plug-in keeps these addresses and uses them in every run, so the sequence vectors must
    // keep their storage. The audio ports follow in process, since their buffers change from block
    // to block.
    lilv_instance_connect_port (instance, portIndex ("in"), inputSequence.data());
    lilv_instance_connect_port (instance, portIndex ("out"), outputSequence.data());
    lilv_instance_connect_port (instance, portIndex ("latency"), &latency);
    lilv_instance_connect_port (instance, portIndex ("freeWheeling"), &freeWheeling);
    lilv_instance_connect_port (instance, portIndex ("enabled"), &enabled);
    lilv_instance_activate (instance);
}

LilvHost::~LilvHost()
{
    // The instance goes before the world, which owns the plug-in description it was made from.
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    lilv_world_free (world);
}

void LilvHost::sendPosition (uint32_t frame, const std::vector<PositionField>& fields)
{
    queuedEvents.push_back ({ frame, forgeObject (mapFeatureData, LV2_TIME__Position, [&] (LV2_Atom_Forge& forge)
    {
        for (const auto& field : fields)
        {
            lv2_atom_forge_key (&forge, map (field.key));
            forgeNumber (forge, field.number);
        }
    }) });
}

void LilvHost::sendParameter (const std::string& propertyUri, float value)
{
    // Goes to the front with frame 0, ahead of positions already queued for later frames, because
    // the events of a sequence must be in time order.
    queuedEvents.insert (queuedEvents.begin(), { 0, forgeObject (mapFeatureData, LV2_PATCH__Set, [&] (LV2_Atom_Forge& forge)
    {
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, map (propertyUri.c_str()));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
    }) });
}

// Needs a loaded plug-in, a block of at least two channels, and no more samples than the maximum
// block size given at construction.
void LilvHost::process (juce::AudioBuffer<float>& block)
{
    writeInputSequence();

    // Before each run the output atom has to state the room behind its header, here 16376 bytes.
    // The plug-in replaces it with its own sequence, so it is set anew for every block.
    auto* output = reinterpret_cast<LV2_Atom*> (outputSequence.data());
    output->type = map (LV2_ATOM__Chunk);
    output->size = (uint32_t) (sequenceCapacity - sizeof (LV2_Atom));

    // The plug-in processes in place, as LV2 hosts commonly have it do.
    for (int channel = 0; channel < 2; ++channel)
    {
        lilv_instance_connect_port (instance, portIndex (audioInputs[channel]), block.getWritePointer (channel));
        lilv_instance_connect_port (instance, portIndex (audioOutputs[channel]), block.getWritePointer (channel));
    }

    lilv_instance_run (instance, (uint32_t) block.getNumSamples());
}

uint32_t LilvHost::portIndex (const char* symbol) const
{
    auto* symbolNode = lilv_new_string (world, symbol);
    const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbolNode);
    lilv_node_free (symbolNode);
    jassert (port != nullptr);
    return lilv_port_get_index (plugin, port);
}

void LilvHost::writeInputSequence()
{
    // An empty sequence has the size of its body header alone; each append then adds to that size.
    // Unit 0 means that event times are in frames.
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (inputSequence.data());
    sequence->atom.type = map (LV2_ATOM__Sequence);
    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
    sequence->body.unit = 0;
    sequence->body.pad = 0;

    for (const auto& queued : queuedEvents)
    {
        // An event is an 8-byte time followed directly by its atom, so the two are joined here
        // before being appended.
        std::vector<uint8_t> event (sizeof (LV2_Atom_Event::time) + queued.atom.size());
        const auto frames = (int64_t) queued.frame;
        std::memcpy (event.data(), &frames, sizeof (frames));
        std::memcpy (event.data() + sizeof (frames), queued.atom.data(), queued.atom.size());
        lv2_atom_sequence_append_event (sequence, (uint32_t) sequenceCapacity,
                                        reinterpret_cast<const LV2_Atom_Event*> (event.data()));
    }

    // Each event is delivered in one block only.
    queuedEvents.clear();
}

// A URID is the URI's place in the table plus one, as LV2 reserves 0: the first URI mapped gets 1,
// and asking for it again gives 1 again. Entries must never be removed or reordered, or URIDs
// already handed out would change their meaning.
LV2_URID LilvHost::map (const char* uri)
{
    const auto found = std::find (uris.begin(), uris.end(), uri);

    if (found != uris.end())
        return (LV2_URID) (found - uris.begin()) + 1;

    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

LV2_URID LilvHost::mapCallback (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<LilvHost*> (handle)->map (uri);
}

const char* LilvHost::unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    // The table is a deque because adding at its end leaves existing strings in place, so pointers
    // returned earlier stay valid. An unknown URID, 0 included, gives null.
    const auto& uris = static_cast<LilvHost*> (handle)->uris;
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}
