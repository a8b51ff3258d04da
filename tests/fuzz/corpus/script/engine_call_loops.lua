-- Engine calls in loops and the limits they meet: variables, save-games,
-- the console, drawing, and the wall clock.
function lua_getNbObjects() return 2 end
local frame = 0
function lua_onInitGame()
  for i = 1, 300 do setGlobalVar("v" .. i, i) addToGlobalVar("w" .. i, 1) end
  loadGame("loop0.sav")
end
function lua_onUninitGame() print("bye") end
function lua_loop()
  frame = frame + 1
  for i = 1, 200 do setGlobalVar("f" .. frame .. "_" .. i, i) end
  saveGame("loop" .. frame .. ".sav")
  for i = 1, 300 do print(i) end
  for i = 1, 3 do draw3DWorld() draw2DWorld() end
  if frame == 3 then while true do getTime() end end
end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
