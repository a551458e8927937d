local x = 0
for i = 10, 1, -0.5 do x = x + i % 3 - i ^ 2 / 7 end
while x > 1 do x = x / 2 end
repeat x = x + 1 until x >= 3
local big = 2 ^ 53 + 1
return x, big, -big, 1 / 0, -1 / 0, math.huge, math.floor(-3.5), math.max(1, 5, 3), math.fmod(7, 3),
  math.sqrt(2), math.random(1, 6), 0x10, 1e308 * 10, tostring(0 / 0) ~= nil
