-- Inserts the plug-in on the track "Clicks" of a session, has the track play from its disk,
-- sets the plug-in's "Time offset" through the automation control that Ardour offers for it
-- and exports the session's first samples.
-- Arguments: the session's folder and name, the plug-in's type (LV2 or VST3) and name, the
-- value of "Time offset", the export's folder and name, and the number of samples.
local folder, name, pluginType, pluginName, timeOffset, exportFolder, exportName, length = table.unpack (arg)

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (load_session (folder, name), "cannot load the session in " .. folder)

local plugin = ARDOUR.LuaAPI.new_plugin (Session, pluginName, ARDOUR.PluginType[pluginType], "")
assert (not plugin:isnil (), "Ardour does not know the " .. pluginType .. " plug-in " .. pluginName)
local track = Session:route_by_name ("Clicks")
track:add_processor_by_index (plugin, 0, nil, true)

-- Ardour plays a track into its plug-ins during the latency pre-roll only where the track
-- monitors its disk; left to the settings, the pre-roll played silence on some machines and
-- the disk on others.
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)

-- The VST3 build's parameter, or the LV2 build's property, which Ardour names by its URI.
local automatable = plugin:to_automatable ()
local found = false

for parameter in automatable:all_automatable_params ():iter () do
	local control = automatable:automation_control (parameter, false)
	local controlName = control:name ()

	if controlName == "Time offset" or controlName:match ("^property%-.*:offset$") then
		control:set_value (tonumber (timeOffset), PBD.GroupControlDisposition.NoGroup)
		found = true
	end
end

assert (found, "Ardour offers no control of \"Time offset\"")

-- A few cycles with the transport at the start, where the plug-in reports one beat at 120 BPM.
ARDOUR.LuaAPI.usleep (500000)
print ("kelvaro: latency " .. plugin:signal_latency ())

local export = Session:simple_export ()
export:set_folder (exportFolder)
export:set_name (exportName)
export:set_range (0, tonumber (length))
assert (export:set_preset ("0a3b8d5c-3d3e-4c1b-9a57-6c5e1f2d7b10"), "Ardour has not found the test's export preset")
assert (export:run_export (), "the export failed")
print ("kelvaro: exported")
close_session ()
