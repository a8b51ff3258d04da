#libraries = base, string, math, table
-- The libraries a game may ask for, each function once, and the limits
-- that must still hold around them.
local words = {}
function lua_getNbObjects() return 2 end
function lua_onInitGame()
  for word in string.gmatch("one two  three", "%a+") do table.insert(words, word) end
  local s = string.format("%d-%s-%5.2f", 7, tostring(12), math.pi)
  local a, b, c = string.find("key = value", "^(%w+)%s*=%s*(%w+)$")
  local m = string.match("f(a(b)c)d", "%b()") .. string.match("THE quick", "%f[%a]%a+", 4)
  local g, n = string.gsub("hello world", "(%w+)", "<%1>")
  g = string.gsub("$x is $y", "%$(%w+)", {x = "a", y = 2})
  g = string.gsub("a b", "%a", function(w) return w:upper() end)
  s = s:rep(3, 1) .. string.rep("", 2147483647) .. ("x"):byte() .. string.char(65, 66)
  s = s:lower() .. s:upper() .. s:reverse() .. s:sub(2, -2) .. #s .. string.len(s)
  math.randomseed(42)
  local r = math.random() + math.random(6) + math.random(-3, 3) + math.floor(2.5) + math.max(1, 2)
  table.sort(words) table.remove(words, 1) local joined = table.concat(words, ",")
  for i, v in ipairs(words) do r = r + i end
  for k, v in pairs({a = 1}) do r = r + v end
  print(type(next({})) .. select("#", 1, 2) .. tostring(rawequal(words, words)))
  print(tonumber("0x10") + (unpack({1, 2})))
  local ok, message = pcall(error, {code = 1})
  ok, message = pcall(string.rep)
  ok, message = pcall(string.find, string.rep("a", 300), string.rep("a?", 300))
end
function lua_loop()
  -- Neither of these may outlive the callback's limits.
  pcall(function() string.find(string.rep("a", 3000), ".-.-.-.-b") end)
end
function lua_onUninitGame() end
function lua_load_0() end function lua_manage_0() end function lua_draw_0() end function lua_unload_0() end
function lua_load_1() end function lua_manage_1() end function lua_draw_1() end function lua_unload_1() end
