-- Creates the test's Ardour session at 48 kHz: two bars of 4/4 at 120 BPM, then 3/4 at 90 BPM,
-- and a stereo track "Clicks" with a short recorded region, whose files the test then fills
-- with its clicks. Arguments: the session's folder and name.
local folder, name = arg[1], arg[2]

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (folder, name, 48000), "cannot create a session in " .. folder)

local map = Temporal.TempoMap.write_copy ()
local change = Temporal.timepos_t.from_ticks (Temporal.ticks_per_beat * 8)
map:set_tempo (Temporal.Tempo (120, 120, 4), Temporal.timepos_t (0))
map:set_meter (Temporal.Meter (4, 4), Temporal.timepos_t (0))
map:set_tempo (Temporal.Tempo (90, 90, 4), change)
map:set_meter (Temporal.Meter (3, 4), change)
Temporal.TempoMap.update (map)

local track = Session:new_audio_track (2, 2, nil, 1, "Clicks", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
local recording = track:rec_enable_control ()
recording:set_value (1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (500000)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)

while Session:transport_rolling () do
	ARDOUR.LuaAPI.usleep (100000)
end

ARDOUR.LuaAPI.usleep (500000)
recording:set_value (0, PBD.GroupControlDisposition.NoGroup)
Session:disable_record (false, false)
Session:save_state ("", false, false, false, false, false)
print ("kelvaro: recorded")
close_session ()
