local producer = coroutine.create(function(a, b)
  local c = coroutine.yield(a + b)
  local d, e = coroutine.yield(c * 2)
  error("done " .. d .. e)
end)
local results = {}
results[1] = {coroutine.resume(producer, 1, 2)}
results[2] = {coroutine.resume(producer, 10)}
results[3] = {coroutine.resume(producer, "x", "y")}
local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)
return coroutine.status(producer), gen(), gen(), coroutine.running()
