function lua_getNbObjects() return 2 end
function lua_onInitGame()
  saveGame("quick.sav")
  loadGame("quick.sav")
  local ok = 1
  if getGlobalVar("missing") ~= 0 then ok = 0 end
end
function lua_onUninitGame() end
function lua_load_0() end
function lua_manage_0() end
function lua_draw_0() end
function lua_unload_0() end
function lua_load_1() end
function lua_manage_1() end
function lua_draw_1() end
function lua_unload_1() end
function lua_loop()
  local t = {}
  for i = 1, 100 do t[i] = i * 2 end
  if t[50] ~= 100 then error("arithmetic") end
end
