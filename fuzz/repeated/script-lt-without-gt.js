for (var i = 0; i<count; i++) { total += values[i]; }
