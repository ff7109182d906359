-- A session as a studio user builds it, for ardour7-lua (Ardour's JACK backend on the
-- server JACK_DEFAULT_SERVER names): a tempo map, a MIDI track playing the
-- TB808 and one playing the TB303 (each plugin as inserted, its default pattern), saved.
-- The run exports one track alone (the other muted) from the song's start, as 32-bit
-- floats, to DIR/KIND.wav.
--   ardour7-lua ardour_session.lua DIR RATE BPM SECONDS KIND [BEAT:BPM]
-- (BEAT:BPM: the map's second tempo, from that beat on.)
-- One export per run and a new session each time: Ardour 7.3's Lua tool corrupts its heap
-- (with or without these plugins) often on a second export or in a reopened session. The float export format is found in
-- $XDG_CONFIG_HOME/ardour7/export (the test puts it there).
local dir, rate, bpm, seconds, kind = arg[1], tonumber(arg[2]), tonumber(arg[3]),
    tonumber(arg[4]), arg[5]
local then_beat, then_bpm = string.match(arg[6] or "", "^(%d+):([%d.]+)$")
local preset = "5e0c0a11-0000-4000-8000-000000000809"

local function make_session()
    assert(create_session(dir, "daw", rate), "no session in " .. dir)
    local tm = Temporal.TempoMap.fetch_writable()
    tm:set_tempo(Temporal.Tempo(bpm, bpm, 4), Temporal.timepos_t(0))
    if then_beat then
        tm:set_tempo(Temporal.Tempo(tonumber(then_bpm), tonumber(then_bpm), 4),
            Temporal.timepos_t.from_ticks(Temporal.ticks_per_beat * tonumber(then_beat)))
    end
    Temporal.TempoMap.update(tm)
    for _, name in ipairs({"TB808", "TB303"}) do
        local list = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
            ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, ARDOUR.PluginInfo(), nil, nil,
            1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
        for track in list:iter() do
            local plugin = ARDOUR.LuaAPI.new_plugin(Session, "urn:synthrack:lv2:" .. name,
                ARDOUR.PluginType.LV2, "")
            assert(not plugin:isnil(), "Ardour finds no plugin " .. name)
            assert(track:add_processor_by_index(plugin, 0, nil, true) == 0, "no insert " .. name)
        end
    end
end

assert(AudioEngine:set_backend("JACK", "", ""), "no JACK backend")
make_session()
assert(Session:nominal_sample_rate() == rate, "the session runs at " .. Session:nominal_sample_rate())
local found = false
for route in Session:get_routes():iter() do
    local track = route:to_track()
    if not track:isnil() then
        found = found or route:name() == kind
        track:mute_control():set_value(route:name() == kind and 0 or 1,
            PBD.GroupControlDisposition.NoGroup)
    end
end
assert(found, "no track " .. kind)
Session:save_state("")

local export = Session:simple_export()
export:set_folder(dir)
export:set_range(0, math.floor(seconds * rate))
assert(export:set_preset(preset), "no float export preset")
assert(export:run_export(), "the export of " .. kind .. " failed")
assert(os.rename(dir .. "/export.wav", dir .. "/" .. kind .. ".wav"))
-- Said before closing: the tool sometimes dies of that corruption in close_session, and
-- the export is whole by now.
print("exported " .. kind)
io.stdout:flush()
export = nil
close_session()
