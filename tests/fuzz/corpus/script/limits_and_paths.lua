-- The limits and the game folder rule: refused save names, a deep
-- recursion, a huge string, and an endless loop at the end.
local function deep(n) return 1 + deep(n + 1) end
function lua_getNbObjects() return 2 end
function lua_onInitGame()
  saveGame("../up.sav") saveGame("/tmp/x.sav") saveGame("sub/../x.sav")
  saveGame("") saveGame("sprites") saveGame("a//b.sav") saveGame("ok.sav")
  loadGame("../up.sav") loadGame("ok.sav") loadGame("missing/x.sav")
end
function lua_onUninitGame() end
function lua_loop()
  local s = "x"
  for i = 1, 40 do s = s .. s end
  deep(1)
  while true do end
end
function lua_load_0() end function lua_manage_0() end
function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end
function lua_draw_1() end function lua_unload_1() end
