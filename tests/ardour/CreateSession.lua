-- Creates a test session at 48 kHz with a stereo track "Clicks" holding a short recorded
-- region, whose files the test then fills with its clicks. Arguments: the session's folder
-- and name, then its tempo map, a section an argument as "QUARTER:BPM:NUMERATOR/DENOMINATOR"
-- (where the section starts, in quarter notes, its tempo and its metre).
local folder, name = arg[1], arg[2]

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (folder, name, 48000), "cannot create a session in " .. folder)

local map = Temporal.TempoMap.write_copy ()

for i = 3, #arg do
	local quarter, bpm, numerator, denominator = arg[i]:match ("^(%d+):(%d+):(%d+)/(%d+)$")
	assert (quarter, "not a tempo map section: " .. arg[i])
	local start = Temporal.timepos_t.from_ticks (Temporal.ticks_per_beat * tonumber (quarter))
	map:set_tempo (Temporal.Tempo (tonumber (bpm), tonumber (bpm), 4), start)
	map:set_meter (Temporal.Meter (tonumber (numerator), tonumber (denominator)), start)
end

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
