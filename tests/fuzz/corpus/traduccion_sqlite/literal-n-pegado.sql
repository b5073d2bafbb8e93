SELECT 'a'N'b' FROM T WHERE A = 'c'N'd'
