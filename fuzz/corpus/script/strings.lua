local s = "Hello, \"world\"\n\t\65\066\0end" .. [[long
string]] .. [==[with ]] inside]==]
--[[ a long
comment ]] -- and a short one
local words = {}
for w in string.gmatch(s, "%a+") do words[#words + 1] = w:lower() end
local r = s:gsub("(%w+)", "<%1>"):rep(2):sub(-10, -2):reverse()
return string.format("%5.2f %d %s %q %x", 3.14159, 42, "s", s, 255), s:find("wor", 1, true),
  s:match("^(%u)(%l+)"), s:byte(1, 3), string.char(72, 105), #s, r:len(), tonumber("0x1F"), tonumber("z", 36)
